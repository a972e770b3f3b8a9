import { ProgressBar } from "../../../ui";
import type { UploadRun } from "./usePhotoUploads";

/** The batch under way: which file, and how far the whole batch has come. */
export function UploadProgress({ run }: { run: UploadRun }) {
  return (
    <div className="space-y-2 rounded-lg bg-bg-tertiary p-3">
      <div className="flex items-center justify-between gap-3 text-sm">
        <span className="truncate text-text-primary">{run.processing ? `Processing ${run.name}…` : `Sending ${run.name}…`}</span>
        <span className="shrink-0 text-text-subtle">
          {run.position} of {run.count}
        </span>
      </div>
      <ProgressBar value={run.percent} label="Adding photos" />
    </div>
  );
}
