import { Button } from "../../../ui";
import { CircleAlert } from "../../../ui/icons";
import type { FailedPhoto } from "./usePhotoUploads";

export interface UploadReportProps {
  failed: readonly FailedPhoto[];
  already: readonly string[];
  onDismiss: () => void;
}

/** What the last batch did not add, file by file; the photos it did add are in the gallery. */
export function UploadReport({ failed, already, onDismiss }: UploadReportProps) {
  return (
    <>
      {failed.length > 0 && (
        <div role="alert" className="flex items-start gap-3 rounded-lg border border-error/40 bg-error/10 px-4 py-3 text-sm text-text-primary">
          <CircleAlert className="h-5 w-5 shrink-0 text-error" />
          <div className="flex-1 space-y-1">
            <p className="font-medium">
              {failed.length === 1 ? "One file was not added" : `${failed.length} files were not added`}; the others were kept.
            </p>
            <ul aria-label="Files not added" className="space-y-1 text-text-secondary">
              {failed.map(({ name, message }, index) => (
                <li key={`${index}-${name}`} className="whitespace-pre-line break-words">
                  {message}
                </li>
              ))}
            </ul>
          </div>
          <Button type="button" variant="ghost" size="sm" onClick={onDismiss}>
            Dismiss
          </Button>
        </div>
      )}
      {already.length > 0 && (
        <p className="text-sm text-text-subtle">Already on this lot, so not added again: {already.join(", ")}.</p>
      )}
    </>
  );
}
