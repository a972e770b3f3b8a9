import { useState } from "react";
import { Button, ButtonLink, Modal, StoreAnswerView } from "../../../ui";
import { STORE_PLATFORM_LABELS, type ListingPlatform } from "../../../domain";
import {
  downloadFileName,
  exportListingFile,
  reviewListingFile,
  saveFile,
  updateListings,
  updateLot,
  usePlatformCatalog,
  useStoreAnswer,
  type ExportChoice,
  type ExportLotReview,
  type ExportReview,
  type LotListingChanges,
  type PlatformInfo,
  type StoreOutcome,
} from "../../../data/store";
import { CircleCheck, Download, Info, Settings, TriangleAlert } from "../../../ui/icons";
import { applyRefusal, duplicateText, exportRequest, faultText, fieldLabel, isReady, mayExport, planExport } from "./exportPlan";
import { ReserveFix, ValueFix } from "./FaultFix";
import { isReserveFault, memberChange, memberChoices, mendedMember, sharedFaults } from "./faultFixes";

export interface ExportDialogProps {
  platform: ListingPlatform;
  choice: ExportChoice;
  onClose: () => void;
  /** The file was saved: the lots now carry the export. */
  onExported: () => void;
}

const lots = (count: number) => `${count} ${count === 1 ? "lot" : "lots"}`;

/**
 * The export for one platform: first a dry run that says of each lot whether
 * it is ready, then, once the user agrees, the file itself, saved under the
 * server's name. An export refused meanwhile shows what the store found.
 */
export function ExportDialog({ platform, choice, onClose, onExported }: ExportDialogProps) {
  const label = STORE_PLATFORM_LABELS[platform];
  const check = useStoreAnswer(() => reviewListingFile(platform, choice), []);
  const [againAgreed, setAgainAgreed] = useState(false);
  const [sending, setSending] = useState(false);
  const [exportFailure, setExportFailure] = useState<string | null>(null);
  const [done, setDone] = useState<{ count: number; fileName: string; nextSteps: string } | null>(null);
  const info = usePlatformCatalog()?.find((entry) => entry.platform === platform);

  // A change made from the review is kept at once; the lots are then checked again.
  async function mend(change: () => Promise<StoreOutcome<unknown>>) {
    setExportFailure(null);
    const outcome = await change();
    if (outcome.ok) check.reload();
    else setExportFailure(outcome.failure.message);
  }
  const mender: Mender = {
    listings: (changes) =>
      mend(() => (changes.length === 1 ? updateLot(String(changes[0].id), { listings: changes[0].listings }) : updateListings(changes))),
    clearReserve: (lot) => mend(() => updateLot(String(lot.id), { reservePrice: null })),
  };

  async function send(review: ExportReview) {
    const plan = planExport(review);
    setSending(true);
    setExportFailure(null);
    const outcome = await exportListingFile(platform, exportRequest(plan, againAgreed));
    setSending(false);
    if (outcome.ok) {
      const fileName = downloadFileName(outcome.value.disposition, review.fileName);
      saveFile(outcome.value.blob, fileName);
      setDone({ count: plan.ids.length, fileName, nextSteps: review.uploadSteps });
      onExported();
    } else {
      setExportFailure(outcome.failure.message);
      check.setValue(applyRefusal(review, plan.ids, outcome.failure));
      setAgainAgreed(false);
    }
  }

  return (
    <Modal isOpen onClose={onClose} title={`Export for ${label}`} className="max-w-2xl">
      {done ? (
        <div className="space-y-6">
          <p role="status" className="flex items-start gap-3 text-text-primary">
            <CircleCheck className="h-5 w-5 shrink-0 text-success" />
            <span>
              Exported {lots(done.count)} for {label}: {done.fileName}
            </span>
          </p>
          <div className="rounded-lg border border-border px-4 py-3 text-sm">
            <p className="font-medium text-text-primary">Next</p>
            <p className="text-text-secondary mt-1">{done.nextSteps}</p>
          </div>
          <div className="flex justify-end">
            <Button variant="primary" onClick={onClose}>
              Close
            </Button>
          </div>
        </div>
      ) : (
        <StoreAnswerView
          answer={check}
          loadingText={`Checking the lots for ${label}…`}
          actionFailure={exportFailure}
          onDismissAction={() => setExportFailure(null)}
        >
          {(review) => {
            const plan = planExport(review);
            return (
              <div className="space-y-5">
                <ReviewSummary review={review} platform={platform} info={info} mender={mender} />
                {plan.duplicates > 0 && (
                  <label className="flex items-center gap-2 text-sm text-text-primary">
                    <input
                      type="checkbox"
                      checked={againAgreed}
                      onChange={(event) => setAgainAgreed(event.target.checked)}
                      className="h-4 w-4 accent-nv-yellow"
                    />
                    Export again anyway
                  </label>
                )}
                <div className="flex gap-3 pt-2">
                  <Button type="button" variant="secondary" className="flex-1" onClick={onClose}>
                    Close
                  </Button>
                  {plan.buttonText && (
                    <Button
                      type="button"
                      variant="primary"
                      className="flex-1"
                      loading={sending}
                      disabled={!mayExport(plan, againAgreed)}
                      onClick={() => void send(review)}
                    >
                      {!sending && <Download className="h-4 w-4" />}
                      {plan.buttonText}
                    </Button>
                  )}
                </div>
              </div>
            );
          }}
        </StoreAnswerView>
      )}
    </Modal>
  );
}

/** How the review keeps what the user mends in it. */
interface Mender {
  listings: (changes: LotListingChanges[]) => Promise<void>;
  clearReserve: (lot: ExportLotReview) => Promise<void>;
}

interface ReviewSummaryProps {
  review: ExportReview;
  platform: ListingPlatform;
  /** The platform's fields and their values, once the catalog has come. */
  info?: PlatformInfo;
  mender: Mender;
}

/** The counts, what blocks the file, what is merely said, and each lot's verdict with the controls that mend it. */
function ReviewSummary({ review, platform, info, mender }: ReviewSummaryProps) {
  const ready = review.lots.filter(isReady).length;
  const label = STORE_PLATFORM_LABELS[platform];
  const shared = sharedFaults(review);
  return (
    <>
      <div>
        <p className="text-text-primary">
          {ready} of {lots(review.lots.length)} ready for {STORE_PLATFORM_LABELS[platform]}.
        </p>
        <p className="text-text-subtle text-xs mt-1">File: {review.fileName}</p>
      </div>

      {review.settingsFaults.length > 0 && (
        <div className="rounded-lg border border-error/40 bg-error/10 px-4 py-3 text-sm space-y-2">
          <p className="font-medium text-text-primary">No file can be written until the settings are fixed:</p>
          <ul className="list-disc pl-5 text-text-secondary">
            {review.settingsFaults.map((fault) => (
              <li key={fault.field}>{faultText(fault)}</li>
            ))}
          </ul>
          <ButtonLink to="/settings" variant="secondary" size="sm">
            <Settings className="h-4 w-4" />
            Open Settings
          </ButtonLink>
        </div>
      )}

      {review.notices.length > 0 && (
        <ul className="space-y-1 text-sm text-text-secondary">
          {review.notices.map((notice) => (
            <li key={notice.field} className="flex items-start gap-2">
              <Info className="h-4 w-4 mt-0.5 shrink-0 text-info" />
              {faultText(notice)}
            </li>
          ))}
        </ul>
      )}

      {shared.map(({ member, lots: faulty }) => (
        <div key={member} className="rounded-lg border border-border px-4 py-3 text-sm">
          <p className="text-text-primary">
            {fieldLabel(member)} is at fault on {lots(faulty.length)}: set it for all of them at once.
          </p>
          <ValueFix
            label={`${fieldLabel(member)} for the ${faulty.length} lots`}
            choices={memberChoices(info, member)}
            buttonText={`Set for all ${faulty.length}`}
            onSave={(value) => mender.listings(faulty.map((lot) => ({ id: lot.id, listings: [memberChange(platform, member, value)] })))}
          />
        </div>
      ))}

      <ul aria-label="Lots" tabIndex={0} className="max-h-80 overflow-y-auto divide-y divide-border rounded-lg border border-border focus:outline-none focus-visible:ring-2 focus-visible:ring-nv-yellow">
        {review.lots.map((lot) => (
          <li key={lot.id} aria-label={lot.title} className="px-4 py-3 text-sm">
            <div className="flex items-start justify-between gap-3">
              <div>
                <p className="font-medium text-text-primary">{lot.title}</p>
                <p className="text-text-subtle text-xs">
                  {lot.lotId} · lot number {lot.lotNumber}
                  {lot.lotNumberProposed ? " (proposed)" : ""} · {lot.photoCount} {lot.photoCount === 1 ? "photo" : "photos"}
                </p>
              </div>
              {isReady(lot) ? (
                <span className="flex items-center gap-1 text-success text-xs font-medium">
                  <CircleCheck className="h-4 w-4" />
                  Ready
                </span>
              ) : (
                <span className="text-error text-xs font-medium">Not ready</span>
              )}
            </div>
            {lot.faults.length > 0 && (
              <ul className="mt-2 list-disc pl-5 text-error text-xs">
                {lot.faults.map((fault, index) => {
                  const member = mendedMember(fault);
                  return (
                    <li key={index}>
                      {faultText(fault)}
                      {member && (
                        <ValueFix
                          label={`${fieldLabel(member)} ${member === "title" || member === "description" ? `on ${label} ` : ""}for ${lot.title}`}
                          initial={member === "title" ? lot.title : ""}
                          choices={memberChoices(info, member)}
                          buttonText="Save"
                          onSave={(value) => mender.listings([{ id: lot.id, listings: [memberChange(platform, member, value)] }])}
                        />
                      )}
                      {isReserveFault(fault) && (
                        <ReserveFix
                          platformLabel={label}
                          lotTitle={lot.title}
                          onClear={() => mender.clearReserve(lot)}
                          onKeepOff={() => mender.listings([{ id: lot.id, listings: [{ platform, withoutReserve: true }] }])}
                        />
                      )}
                    </li>
                  );
                })}
              </ul>
            )}
            {lot.warnings.length > 0 && (
              <ul aria-label={`Warnings for ${lot.title}`} className="mt-2 space-y-1 text-warning text-xs">
                {lot.warnings.map((warning, index) => (
                  <li key={index} className="flex items-start gap-1">
                    <TriangleAlert className="h-4 w-4 shrink-0" />
                    {faultText(warning)}
                  </li>
                ))}
              </ul>
            )}
            {lot.exportedAt && (
              <p className="mt-2 flex items-start gap-1 text-warning text-xs">
                <TriangleAlert className="h-4 w-4 shrink-0" />
                {duplicateText(platform, lot.exportedAt)}
              </p>
            )}
          </li>
        ))}
      </ul>
    </>
  );
}
