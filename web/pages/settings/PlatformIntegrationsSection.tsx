import { PLATFORM_ORDER, type Platform } from "../../domain";
import { Link } from "../../ui/icons";
import { PlatformPanel } from "./PlatformPanel";
import { SettingsSection } from "./SettingsSection";
import type { PlatformConnections } from "./settingsState";

export interface PlatformIntegrationsSectionProps {
  connections: PlatformConnections;
  onToggle: (platform: Platform) => void;
  onApiKeyChange: (platform: Platform, apiKey: string) => void;
}

export function PlatformIntegrationsSection({ connections, onToggle, onApiKeyChange }: PlatformIntegrationsSectionProps) {
  return (
    <SettingsSection title="Platform Integrations" description="Connect your auction platform accounts" icon={Link}>
      <div className="space-y-4">
        {PLATFORM_ORDER.map((platform, position) => (
          <PlatformPanel
            key={platform}
            platform={platform}
            connection={connections[platform]}
            position={position}
            onToggle={() => onToggle(platform)}
            onApiKeyChange={(apiKey) => onApiKeyChange(platform, apiKey)}
          />
        ))}
      </div>
    </SettingsSection>
  );
}
