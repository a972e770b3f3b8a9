import { Bell } from "../../ui/icons";
import { SettingsSection } from "./SettingsSection";
import { ToggleSwitch } from "./ToggleSwitch";
import type { NotificationSettings } from "./settingsState";

const ROWS: readonly { flag: keyof NotificationSettings; label: string; description: string }[] = [
  { flag: "newBid", label: "New Bid Alerts", description: "Get notified when a new bid is placed" },
  { flag: "lotEnding", label: "Lot Ending Soon", description: "Alerts when lots are ending within 1 hour" },
  { flag: "lotSold", label: "Lot Sold", description: "Notification when a lot sells" },
  { flag: "emailDigest", label: "Daily Email Digest", description: "Receive a daily summary of auction activity" },
];

export interface NotificationsSectionProps {
  settings: NotificationSettings;
  onToggle: (flag: keyof NotificationSettings) => void;
}

export function NotificationsSection({ settings, onToggle }: NotificationsSectionProps) {
  return (
    <SettingsSection title="Notifications" description="Configure how you receive auction updates" icon={Bell}>
      <div className="divide-y divide-border">
        {ROWS.map((row) => (
          <ToggleSwitch
            key={row.flag}
            label={row.label}
            description={row.description}
            checked={settings[row.flag]}
            onChange={() => onToggle(row.flag)}
          />
        ))}
      </div>
    </SettingsSection>
  );
}
