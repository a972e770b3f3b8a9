import { motion } from "../../ui/motion/elements";
import { Input, Label, SLIDE_IN_FROM_LEFT, mergeClasses, withDelay } from "../../ui";
import { PLATFORM_LABELS, type Platform } from "../../domain";
import { ToggleSwitch } from "./ToggleSwitch";
import { showsApiKeyField, type PlatformConnection } from "./settingsState";

export interface PlatformPanelProps {
  platform: Platform;
  connection: PlatformConnection;
  /** Place in the list; staggers the entrance. */
  position: number;
  onToggle: () => void;
  onApiKeyChange: (apiKey: string) => void;
}

export function PlatformPanel({ platform, connection, position, onToggle, onApiKeyChange }: PlatformPanelProps) {
  const fieldId = `api-key-${platform}`;
  const label = PLATFORM_LABELS[platform];
  return (
    <motion.div {...withDelay(SLIDE_IN_FROM_LEFT, 0.1 + 0.05 * position)} className="p-4 bg-bg-tertiary rounded-lg">
      <div className="flex items-center justify-between mb-3">
        <div className="flex items-center gap-3">
          <div
            className={mergeClasses("w-3 h-3 rounded-full transition-colors", connection.enabled ? "bg-success" : "bg-text-muted")}
          />
          <span className="text-text-primary font-medium">{label}</span>
        </div>
        <ToggleSwitch label="" checked={connection.enabled} onChange={onToggle} ariaLabel={label} />
      </div>
      {showsApiKeyField(platform, connection) && (
        <div className="space-y-2">
          <Label htmlFor={fieldId} className="text-text-muted text-sm">
            API Key
          </Label>
          {/* The key stays in page state: never logged, sent or saved, not even by the browser's autofill. */}
          <Input
            id={fieldId}
            type="password"
            autoComplete="off"
            value={connection.apiKey}
            onChange={(event) => onApiKeyChange(event.target.value)}
            placeholder="Enter API key..."
          />
        </div>
      )}
    </motion.div>
  );
}
