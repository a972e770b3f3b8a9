import { mergeClasses } from "../../../ui";
import { formatDateTime } from "../../../domain";
import type { ResultsPreview, ResultsRow } from "../../../data/store";
import { CircleAlert, TriangleAlert } from "../../../ui/icons";
import { groupByOutcome, type OutcomeGroup } from "./outcomeGroups";
import { changeText, previewSentence } from "./resultsTexts";

export interface PreviewViewProps {
  preview: ResultsPreview;
  fileName: string;
  /** Said above the rows, e.g. that the lots changed since the last preview. */
  notice?: string;
}

const WARNING_BOX = "flex items-start gap-3 rounded-lg border border-warning/40 bg-warning/10 px-4 py-3 text-sm text-text-primary";
const ERROR_BOX = "flex items-start gap-3 rounded-lg border border-error/40 bg-error/10 px-4 py-3 text-sm text-text-primary";

/** What a report does to the lots: its name, the counts in a sentence, what stops it, and every row by outcome. */
export function PreviewView({ preview, fileName, notice }: PreviewViewProps) {
  const applied = preview.applied === true;
  return (
    <div className="space-y-4">
      <div>
        <h3 className="text-lg font-semibold text-text-primary">{preview.reportName}</h3>
        <p className="text-text-subtle text-xs mt-1">
          File: {fileName}
          {preview.mapping && preview.mapping !== preview.reportName ? ` · mapping ${preview.mapping}` : ""}
        </p>
      </div>
      {!applied && <p className="text-text-primary">{previewSentence(preview.counts)}.</p>}

      {notice && (
        <p role="alert" className={WARNING_BOX}>
          <TriangleAlert className="h-5 w-5 shrink-0 text-warning" />
          {notice}
        </p>
      )}
      {!applied && preview.importedBefore !== null && (
        <p className={WARNING_BOX}>
          <TriangleAlert className="h-5 w-5 shrink-0 text-warning" />
          This file was imported on {formatDateTime(preview.importedBefore)}: it cannot be applied again.
        </p>
      )}
      {!applied && preview.counts.faults > 0 && (
        <p className={ERROR_BOX}>
          <CircleAlert className="h-5 w-5 shrink-0 text-error" />
          {preview.counts.faults === 1 ? "A row" : "Some rows"} cannot be read: fix the file first and choose it again. Nothing is applied until then.
        </p>
      )}

      {preview.rows.length > 0 && (
        <div role="region" aria-label="Rows of the report" tabIndex={0} className="max-h-[45vh] overflow-y-auto space-y-3 rounded-lg focus:outline-none focus-visible:ring-2 focus-visible:ring-nv-yellow">
          {groupByOutcome(preview.rows).map((group) => (
            <GroupView key={group.outcome} group={group} />
          ))}
        </div>
      )}
    </div>
  );
}

function GroupView({ group }: { group: OutcomeGroup }) {
  return (
    <details open={group.open} className={mergeClasses("rounded-lg border", group.alarming ? "border-error/50" : "border-border")}>
      <summary
        className={mergeClasses(
          "cursor-pointer select-none px-4 py-2 text-sm font-medium rounded-lg focus:outline-none focus-visible:ring-2 focus-visible:ring-nv-yellow",
          group.alarming ? "text-error bg-error/10" : "text-text-primary bg-bg-tertiary",
        )}
      >
        {group.title} ({group.rows.length})
      </summary>
      <ul aria-label={group.title} className="divide-y divide-border">
        {group.rows.map((row) => (
          <RowView key={row.line} row={row} alarming={group.alarming} />
        ))}
      </ul>
    </details>
  );
}

function RowView({ row, alarming }: { row: ResultsRow; alarming: boolean }) {
  const changes = Object.entries(row.changes);
  return (
    <li aria-label={`Line ${row.line}`} className={mergeClasses("px-4 py-3 text-sm", alarming && "border-l-4 border-l-error bg-error/5")}>
      <p className="flex flex-wrap items-baseline gap-x-2">
        <span className="text-text-subtle text-xs whitespace-nowrap">Line {row.line}</span>
        {row.lotId && <span className="text-text-secondary font-mono text-xs">{row.lotId}</span>}
        <span className="text-text-primary font-medium">{row.title ?? (row.lot ? `Lot ${row.lot}` : "")}</span>
      </p>
      <p className={mergeClasses("mt-1", alarming ? "text-error" : "text-text-secondary")}>{row.message}</p>
      {changes.length > 0 && (
        <ul aria-label="Changes" className="mt-1 text-xs text-text-secondary space-y-0.5">
          {changes.map(([field, change]) => (
            <li key={field}>{changeText(field, change)}</li>
          ))}
        </ul>
      )}
    </li>
  );
}
