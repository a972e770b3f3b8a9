import { useState } from "react";
import { Button, FailureNotice } from "../../ui";
import { downloadFileName, exportBids, exportLots, saveFile, type StoreFile, type StoreOutcome } from "../../data/store";
import { Download } from "../../ui/icons";

interface ExportKind {
  label: string;
  load: () => Promise<StoreOutcome<StoreFile>>;
  /** The name to save under when the answer suggests none. */
  fallbackName: string;
}

const EXPORTS: readonly ExportKind[] = [
  { label: "Export Lots", load: exportLots, fallbackName: "lots.csv" },
  { label: "Export Bids", load: exportBids, fallbackName: "bids.csv" },
];

/**
 * The two CSV exports. Each is fetched and then saved from memory under the
 * server's file name: the desktop window saves that kind of download, not a
 * plain link to its own scheme.
 */
export function ExportButtons() {
  const [busy, setBusy] = useState<string | null>(null);
  const [failure, setFailure] = useState<string | null>(null);

  async function download({ label, load, fallbackName }: ExportKind) {
    setBusy(label);
    setFailure(null);
    const outcome = await load();
    setBusy(null);
    if (outcome.ok) saveFile(outcome.value.blob, downloadFileName(outcome.value.disposition, fallbackName));
    else setFailure(outcome.failure.message);
  }

  return (
    <div className="flex flex-col items-end gap-3">
      <div className="flex gap-2">
        {EXPORTS.map((kind) => (
          <Button
            key={kind.label}
            variant="secondary"
            size="sm"
            loading={busy === kind.label}
            disabled={busy !== null}
            onClick={() => void download(kind)}
          >
            {busy !== kind.label && <Download className="h-4 w-4" />}
            {kind.label}
          </Button>
        ))}
      </div>
      {failure && <FailureNotice message={failure} className="max-w-md" />}
    </div>
  );
}
