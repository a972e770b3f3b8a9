import { useEffect, useState } from "react";
import { useIgnoreStrayFileDrops } from "../../ui";
import { loadSettings, saveSettings, useStoreAnswer, useStoreSave, type StoreSettings } from "../../data/store";
import { AppearanceSection } from "./AppearanceSection";
import { DataManagementSection } from "./DataManagementSection";
import { ListingDefaultsSection } from "./ListingDefaultsSection";
import { NotificationsSection } from "./NotificationsSection";
import { PlatformIntegrationsSection } from "./PlatformIntegrationsSection";
import { SaveButton } from "./SaveButton";
import { SettingsLayout } from "./SettingsLayout";
import { defaultConnections, setApiKey, togglePlatform } from "./settingsState";
import { settingsToSave } from "./storedSettings";
import { useSavedFlag } from "./useSavedFlag";
import { useResultsImport } from "./results/useResultsImport";

/**
 * The settings the store keeps, for everyone on it: loaded as the page
 * opens, saved whole by "Save Changes", which confirms only once the store
 * has them. The platforms' API keys stay in page state, as without a store.
 * A platform's report of results dropped anywhere on the page is imported.
 */
export function StoredSettingsPage() {
  const stored = useStoreAnswer(loadSettings, []);
  const [draft, setDraft] = useState<StoreSettings | null>(null);
  const [connections, setConnections] = useState(defaultConnections);
  const [saved, confirm] = useSavedFlag();
  const { saving, failure, fieldErrors, save } = useStoreSave();
  const resultsImport = useResultsImport();
  // A report dropped anywhere on the page is read; one dropped beside it must not replace the app.
  useIgnoreStrayFileDrops();

  useEffect(() => {
    if (stored.value) setDraft(stored.value);
  }, [stored.value]);

  async function saveDraft() {
    if (draft === null || saving) return;
    const outcome = await save(() => saveSettings(settingsToSave(draft)));
    if (!outcome.ok) return;
    setDraft(outcome.value);
    confirm();
  }

  const problem = stored.failure ?? failure;
  return (
    <>
      <SettingsLayout
        onDropFiles={resultsImport.take}
        dropText="Drop a platform's report to import its results"
        save={<SaveButton saved={saved} onSave={() => void saveDraft()} disabled={draft === null || saving} />}
        notice={
          problem && (
            <p role="alert" className="whitespace-pre-line rounded-lg border border-error/40 bg-error/10 px-4 py-3 text-sm text-error mb-6">
              {problem.message}
            </p>
          )
        }
        sections={[
          draft ? (
            <NotificationsSection
              settings={draft.notifications}
              onToggle={(flag) => setDraft((current) => current && { ...current, notifications: { ...current.notifications, [flag]: !current.notifications[flag] } })}
            />
          ) : (
            <p className="text-text-subtle text-sm">{stored.loading ? "Loading the settings…" : "The settings could not be loaded."}</p>
          ),
          <PlatformIntegrationsSection
            connections={connections}
            onToggle={(platform) => setConnections((current) => togglePlatform(current, platform))}
            onApiKeyChange={(platform, apiKey) => setConnections((current) => setApiKey(current, platform, apiKey))}
          />,
          // Always a slot of its own, so that the sections after it keep their place (and state) when it comes.
          draft && <ListingDefaultsSection draft={draft} onChange={setDraft} fieldErrors={fieldErrors} />,
          <AppearanceSection />,
          <DataManagementSection resultsImport={resultsImport} />,
        ]}
      />
      {resultsImport.dialog}
    </>
  );
}
