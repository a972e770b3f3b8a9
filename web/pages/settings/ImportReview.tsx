import { platformLabel, STATUS_LABELS, formatCurrency, type ImportReport } from "../../domain";
import type { FieldError } from "../../data/store";

export interface ImportReviewProps {
  /** The store's review of the file: what a dry run would create, or what was created. */
  report?: ImportReport;
  /** Every fault the store found, by row and column. */
  errors?: readonly FieldError[];
}

/** Where in the file a fault lies, e.g. "Row 3, startingPrice". */
export function faultPlace({ row, column, field }: FieldError): string {
  const where = column ?? field;
  if (row === undefined) return where ?? "File";
  return where ? `Row ${row}, ${where}` : `Row ${row}`;
}

/** The lots a file gives (each with its row and lot numbers), its faults, and the store's note. */
export function ImportReview({ report, errors = [] }: ImportReviewProps) {
  const faults = [...errors, ...(report?.errors ?? [])];
  return (
    <div className="space-y-4">
      {faults.length > 0 && (
        <div>
          <p className="text-error text-sm font-medium mb-2">
            {faults.length === 1 ? "1 problem" : `${faults.length} problems`} in the file
          </p>
          <ul className="space-y-1 text-sm" aria-label="Problems in the file">
            {faults.map((fault, index) => (
              <li key={index} className="flex gap-2">
                <span className="text-text-primary font-medium whitespace-nowrap">{faultPlace(fault)}:</span>
                <span className="text-text-secondary">{fault.message}</span>
              </li>
            ))}
          </ul>
        </div>
      )}
      {report && report.lots.length > 0 && (
        <div className="overflow-x-auto border border-border rounded-lg">
          <table className="w-full text-sm" aria-label={report.dryRun ? "Lots to create" : "Lots created"}>
            <thead>
              <tr className="bg-bg-card text-text-secondary">
                {["Row", "Title", "Platform", "Starting", "Status", "Lot Number"].map((column) => (
                  <th key={column} className="text-left font-medium px-3 py-2">
                    {column}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {report.lots.map((lot) => (
                <tr key={lot.row} className="border-t border-border">
                  <td className="px-3 py-2 text-text-subtle">{lot.row}</td>
                  <td className="px-3 py-2 text-text-primary">{lot.title}</td>
                  <td className="px-3 py-2 text-text-secondary">{platformLabel(lot.platform) ?? lot.platform}</td>
                  <td className="px-3 py-2 text-nv-yellow">{formatCurrency(lot.startingPrice)}</td>
                  <td className="px-3 py-2 text-text-secondary">{STATUS_LABELS[lot.status] ?? lot.status}</td>
                  <td className="px-3 py-2 text-text-secondary">
                    {lot.lotId ?? "new"}
                    {lot.fileLotId && <span className="text-text-subtle"> (file: {lot.fileLotId})</span>}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
      {report && <p className="text-text-subtle text-xs">{report.note}</p>}
    </div>
  );
}
