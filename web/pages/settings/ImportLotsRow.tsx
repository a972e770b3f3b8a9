import { useRef, useState } from "react";
import { Button, FailureNotice, buttonClasses } from "../../ui";
import type { ImportReport } from "../../domain";
import { importLots, type StoreFailure } from "../../data/store";
import { Check, Upload } from "../../ui/icons";
import { ImportReview } from "./ImportReview";

type Phase = "idle" | "checking" | "reviewed" | "importing" | "imported";

/**
 * Lots from a CSV file: a dry run first lists what would be created and
 * every fault; only on confirmation is the file imported, all or nothing.
 */
export function ImportLotsRow() {
  const input = useRef<HTMLInputElement>(null);
  const [file, setFile] = useState<File | null>(null);
  const [phase, setPhase] = useState<Phase>("idle");
  const [report, setReport] = useState<ImportReport | null>(null);
  const [failure, setFailure] = useState<StoreFailure | null>(null);

  async function check(chosen: File) {
    setFile(chosen);
    setReport(null);
    setFailure(null);
    setPhase("checking");
    const outcome = await importLots(chosen, true);
    if (outcome.ok) setReport(outcome.value);
    else setFailure(outcome.failure);
    setPhase("reviewed");
  }

  async function confirm() {
    if (!file) return;
    setFailure(null);
    setPhase("importing");
    const outcome = await importLots(file, false);
    if (outcome.ok) {
      setReport(outcome.value);
      setPhase("imported");
    } else {
      setFailure(outcome.failure);
      setPhase("reviewed");
    }
  }

  function reset() {
    setFile(null);
    setReport(null);
    setFailure(null);
    setPhase("idle");
    if (input.current) input.current.value = "";
  }

  const importable = report !== null && report.dryRun && report.errors.length === 0 && report.lots.length > 0 && !failure;

  return (
    <div className="p-4 bg-bg-tertiary rounded-lg space-y-4">
      <div className="flex items-center justify-between gap-4">
        <div>
          <p className="text-text-primary font-medium">Import Lots</p>
          <p className="text-text-subtle text-sm">
            {file ? file.name : "Add lots from a CSV file; it is checked before anything is written"}
          </p>
        </div>
        <label className="shrink-0">
          <input
            ref={input}
            type="file"
            accept=".csv,text/csv"
            aria-label="CSV file of lots"
            className="peer sr-only"
            disabled={phase === "checking" || phase === "importing"}
            onChange={(event) => {
              const chosen = event.target.files?.[0];
              if (chosen) void check(chosen);
            }}
          />
          <span className={buttonClasses("secondary", "sm", "cursor-pointer peer-focus-visible:ring-2")}>
            <Upload className="h-4 w-4" />
            {file ? "Choose Another File" : "Choose File"}
          </span>
        </label>
      </div>

      {phase === "checking" && <p className="text-text-subtle text-sm">Checking {file?.name}…</p>}
      {failure && <FailureNotice message={failure.message} />}
      {phase === "imported" && report && (
        <p role="status" className="flex items-center gap-2 text-success text-sm font-medium">
          <Check className="h-4 w-4" />
          Imported {report.created} {report.created === 1 ? "lot" : "lots"}.
        </p>
      )}
      {(report || failure) && <ImportReview report={report ?? undefined} errors={failure?.errors} />}

      {phase !== "idle" && phase !== "checking" && (
        <div className="flex justify-end gap-3">
          <Button variant="secondary" size="sm" onClick={reset} disabled={phase === "importing"}>
            {phase === "imported" ? "Done" : "Cancel"}
          </Button>
          {phase !== "imported" && (
            <Button size="sm" disabled={!importable} loading={phase === "importing"} onClick={() => void confirm()}>
              {report ? `Import ${report.lots.length} ${report.lots.length === 1 ? "Lot" : "Lots"}` : "Import"}
            </Button>
          )}
        </div>
      )}
    </div>
  );
}
