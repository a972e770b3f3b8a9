import { Button } from "../../ui";
import { useInStoreMode } from "../../data";
import { Database } from "../../ui/icons";
import { BackupsRow } from "./BackupsRow";
import { ExportButtons } from "./ExportButtons";
import { ImportLotsRow } from "./ImportLotsRow";
import { ImportResultsRow } from "./ImportResultsRow";
import type { ResultsImporter } from "./results/useResultsImport";
import { RowText } from "./RowText";
import { SettingsSection } from "./SettingsSection";

/** Where the backend service listens on this machine. */
export const BACKEND_BASE_URL = "http://localhost:3018";

const ROW = "flex items-center justify-between p-4 bg-bg-tertiary rounded-lg";

/**
 * Export and API access. In the demo neither button does anything; with a
 * store, export downloads the lots and the bids as CSV, a file of lots can
 * be imported, a platform's report of results applied to the lots, and the
 * store's backups are listed and restored.
 */
export function DataManagementSection({ resultsImport }: { resultsImport?: ResultsImporter }) {
  const inStoreMode = useInStoreMode();
  return (
    <SettingsSection title="Data Management" description="Manage your auction data" icon={Database}>
      <div className="space-y-4">
        <div className={ROW}>
          <RowText title="Export Data" line="Download all auction data as CSV" />
          {inStoreMode ? (
            <ExportButtons />
          ) : (
            <Button variant="secondary" size="sm">
              Export
            </Button>
          )}
        </div>
        {inStoreMode && <ImportLotsRow />}
        {inStoreMode && resultsImport && <ImportResultsRow importer={resultsImport} />}
        {inStoreMode && <BackupsRow />}
        <div className={ROW}>
          <RowText title="API Access" line={`Backend API: ${BACKEND_BASE_URL}`} />
          <Button variant="secondary" size="sm">
            View Docs
          </Button>
        </div>
      </div>
    </SettingsSection>
  );
}
