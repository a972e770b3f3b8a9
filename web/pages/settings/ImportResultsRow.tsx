import { FailureNotice, buttonClasses, useFileDrop } from "../../ui";
import { Upload } from "../../ui/icons";
import { RowText } from "./RowText";
import type { ResultsImporter } from "./results/useResultsImport";

/** A platform's report of sales and bids, chosen here or dropped onto the row (or anywhere on the page). */
export function ImportResultsRow({ importer }: { importer: ResultsImporter }) {
  const { over, dropProps, dropInput } = useFileDrop(importer.take);
  return (
    <section aria-label="Import results" className="relative p-4 bg-bg-tertiary rounded-lg" {...dropProps}>
      <div className="flex items-center justify-between gap-4">
        <RowText subtle title="Import results" line="A platform's report of sales and bids: eBay, Whatnot, or any CSV you map once" />
        <label className="shrink-0">
          <input
            type="file"
            accept=".csv,text/csv"
            aria-label="Results report (CSV)"
            className="peer sr-only"
            onChange={(event) => {
              const files = Array.from(event.target.files ?? []);
              // Cleared, so that choosing the same file again reads it again.
              event.target.value = "";
              if (files.length > 0) importer.take(files);
            }}
          />
          <span className={buttonClasses("secondary", "sm", "cursor-pointer peer-focus-visible:ring-2")}>
            <Upload className="h-4 w-4" />
            Choose report…
          </span>
        </label>
      </div>
      {importer.refusal && <FailureNotice message={importer.refusal} className="mt-4" />}
      {dropInput}
      {over && (
        <div className="pointer-events-none absolute inset-0 z-30 flex items-center justify-center rounded-lg border-2 border-dashed border-nv-yellow bg-nv-yellow/10">
          <p className="rounded-lg bg-dark-card px-4 py-2 text-sm font-semibold text-nv-yellow shadow-lg">Drop the report to import its results</p>
        </div>
      )}
    </section>
  );
}
