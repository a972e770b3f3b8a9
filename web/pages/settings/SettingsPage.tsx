import { useState } from "react";
import { motion } from "../../ui/motion/elements";
import { HEADER_ENTRANCE, RISE_IN, SpotlightSurface, withDelay } from "../../ui";
import { AppearanceSection } from "./AppearanceSection";
import { DataManagementSection } from "./DataManagementSection";
import { NotificationsSection } from "./NotificationsSection";
import { PlatformIntegrationsSection } from "./PlatformIntegrationsSection";
import { SaveButton } from "./SaveButton";
import { DEFAULT_NOTIFICATIONS, defaultConnections, setApiKey, toggleNotification, togglePlatform } from "./settingsState";
import { useSavedFlag } from "./useSavedFlag";

/** Preferences held in page state only: every visit starts from the defaults. */
export function SettingsPage() {
  const [notifications, setNotifications] = useState(DEFAULT_NOTIFICATIONS);
  const [connections, setConnections] = useState(defaultConnections);
  const [saved, save] = useSavedFlag();

  const sections = [
    <NotificationsSection
      settings={notifications}
      onToggle={(flag) => setNotifications((current) => toggleNotification(current, flag))}
    />,
    <PlatformIntegrationsSection
      connections={connections}
      onToggle={(platform) => setConnections((current) => togglePlatform(current, platform))}
      onApiKeyChange={(platform, apiKey) => setConnections((current) => setApiKey(current, platform, apiKey))}
    />,
    <AppearanceSection />,
    <DataManagementSection />,
  ];

  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)">
      <motion.div {...HEADER_ENTRANCE} className="flex items-center justify-between mb-8">
        <div>
          <h1 className="text-3xl font-bold text-text-primary">Settings</h1>
          <p className="text-text-secondary mt-1">Configure Gavelry preferences</p>
        </div>
        <SaveButton saved={saved} onSave={save} />
      </motion.div>

      <div className="space-y-6">
        {sections.map((section, index) => (
          <motion.div key={index} {...withDelay(RISE_IN, 0.1 * (index + 1))}>
            {section}
          </motion.div>
        ))}
      </div>
    </SpotlightSurface>
  );
}
