import { useState } from "react";
import { useInStoreMode } from "../../data";
import { AppearanceSection } from "./AppearanceSection";
import { DataManagementSection } from "./DataManagementSection";
import { NotificationsSection } from "./NotificationsSection";
import { PlatformIntegrationsSection } from "./PlatformIntegrationsSection";
import { SaveButton } from "./SaveButton";
import { SettingsLayout } from "./SettingsLayout";
import { StoredSettingsPage } from "./StoredSettingsPage";
import { DEFAULT_NOTIFICATIONS, defaultConnections, setApiKey, toggleNotification, togglePlatform } from "./settingsState";
import { useSavedFlag } from "./useSavedFlag";

/** With a store the settings are kept there; otherwise they live in page state only. */
export function SettingsPage() {
  return useInStoreMode() ? <StoredSettingsPage /> : <SampleSettingsPage />;
}

/** Preferences held in page state only: every visit starts from the defaults. */
function SampleSettingsPage() {
  const [notifications, setNotifications] = useState(DEFAULT_NOTIFICATIONS);
  const [connections, setConnections] = useState(defaultConnections);
  const [saved, save] = useSavedFlag();

  return (
    <SettingsLayout
      save={<SaveButton saved={saved} onSave={save} />}
      sections={[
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
      ]}
    />
  );
}
