import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { Button, ButtonLink, FailureNotice, Modal } from "../../../ui";
import { applyResults, checkResults, type ResultsCheck, type ResultsPreview, type StoreFailure } from "../../../data/store";
import { Check, CircleCheck } from "../../../ui/icons";
import { MappingForm } from "./MappingForm";
import { PreviewView } from "./PreviewView";
import { appliedSentence, applyLabel } from "./resultsTexts";

export interface ResultsImportDialogProps {
  file: File;
  onClose: () => void;
  /** Files dropped onto the dialog: another report to read in place of this one. */
  onDropFiles: (files: File[]) => void;
}

export const CHANGED_NOTICE = "The lots changed since this preview: check it again.";

type Stage =
  | { step: "reading" }
  | { step: "refused"; failure: StoreFailure }
  | { step: "mapping"; header: string[] }
  | { step: "preview"; preview: ResultsPreview; notice?: string; failure?: StoreFailure; applying?: boolean }
  | { step: "applied"; preview: ResultsPreview };

const stageOf = (check: ResultsCheck): Stage => {
  if (check.kind === "preview") return { step: "preview", preview: check.preview };
  if (check.kind === "needsMapping") return { step: "mapping", header: check.header };
  return { step: "refused", failure: check.failure };
};

/**
 * A platform's report from reading to applying: the dry run's preview (or,
 * for a header the store does not know, a mapping to save first), then, on
 * the user's word, the same bytes applied under the preview's tag. A report
 * that changed meanwhile comes back as a new preview to look at again.
 */
export function ResultsImportDialog({ file, onClose, onDropFiles }: ResultsImportDialogProps) {
  const [stage, setStage] = useState<Stage>({ step: "reading" });
  // Only the latest read counts: one started by a saved mapping replaces any before it.
  const reads = useRef(0);

  const read = useCallback(async () => {
    const read = ++reads.current;
    setStage({ step: "reading" });
    const check = await checkResults(file);
    if (read === reads.current) setStage(stageOf(check));
  }, [file]);

  useEffect(() => {
    void read();
    return () => {
      reads.current += 1;
    };
  }, [read]);

  async function apply(preview: ResultsPreview) {
    setStage({ step: "preview", preview, applying: true });
    const outcome = await applyResults(file, preview.previewTag);
    if (outcome.kind === "applied") setStage({ step: "applied", preview: outcome.preview });
    else if (outcome.kind === "changed") setStage({ step: "preview", preview: outcome.preview, notice: CHANGED_NOTICE });
    // The new preview says when the file went in, and offers no apply.
    else if (outcome.kind === "importedBefore") setStage({ step: "preview", preview: outcome.preview });
    else setStage({ step: "preview", preview, failure: outcome.failure });
  }

  // Once the apply is sent, the dialog stays until the answer says how it went.
  const busy = stage.step === "preview" && stage.applying === true;
  const close = () => {
    if (!busy) onClose();
  };

  return (
    <Modal
      isOpen
      onClose={close}
      title="Import results"
      className="max-w-3xl"
      onDropFiles={busy ? undefined : onDropFiles}
      dropText="Drop the report to read it instead"
    >
      {stage.step === "reading" && (
        <p role="status" className="text-text-subtle text-sm">
          Reading {file.name}…
        </p>
      )}

      {stage.step === "refused" && (
        <div className="space-y-5">
          <FailureNotice message={stage.failure.message} />
          <FaultList failure={stage.failure} />
          <Actions onClose={close} />
        </div>
      )}

      {stage.step === "mapping" && <MappingForm header={stage.header} fileName={file.name} onSaved={() => void read()} onCancel={close} />}

      {stage.step === "preview" && (
        <div className="space-y-5">
          <PreviewView preview={stage.preview} fileName={file.name} notice={stage.notice} />
          {stage.failure && (
            <>
              <FailureNotice message={stage.failure.message} />
              <FaultList failure={stage.failure} />
            </>
          )}
          <Actions onClose={close} closeDisabled={busy}>
            {applyLabel(stage.preview) && (
              <Button type="button" className="flex-1" loading={busy} onClick={() => void apply(stage.preview)}>
                {!busy && <Check className="h-4 w-4" />}
                {applyLabel(stage.preview)}
              </Button>
            )}
          </Actions>
        </div>
      )}

      {stage.step === "applied" && (
        <div className="space-y-5">
          <p role="status" className="flex items-start gap-3 text-text-primary">
            <CircleCheck className="h-5 w-5 shrink-0 text-success" />
            <span>
              Applied the {stage.preview.reportName}: {appliedSentence(stage.preview.counts)}.
            </span>
          </p>
          <PreviewView preview={stage.preview} fileName={file.name} />
          <Actions onClose={close}>
            <ButtonLink to="/lots" variant="secondary" className="flex-1">
              Show the lots
            </ButtonLink>
          </Actions>
        </div>
      )}
    </Modal>
  );
}

function Actions({ onClose, closeDisabled = false, children }: { onClose: () => void; closeDisabled?: boolean; children?: ReactNode }) {
  return (
    <div className="flex gap-3 pt-2">
      <Button type="button" variant="secondary" className="flex-1" disabled={closeDisabled} onClick={onClose}>
        Close
      </Button>
      {children}
    </div>
  );
}

/** The faults a refusal names (rows that cannot be read, by line), under its sentence. */
function FaultList({ failure }: { failure: StoreFailure }) {
  if (failure.errors.length === 0) return null;
  return (
    <ul aria-label="Faults" className="list-disc pl-5 text-sm text-text-secondary space-y-1">
      {failure.errors.map((fault, index) => (
        <li key={index}>
          {fault.field ? <span className="text-text-primary font-medium">{fault.field}: </span> : null}
          {fault.message}
        </li>
      ))}
    </ul>
  );
}
