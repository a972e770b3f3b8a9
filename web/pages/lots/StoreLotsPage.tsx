import { useState } from "react";
import { useLocation } from "react-router";
import { Button, EmptyState, LoadMore, StoreAnswerView, asksForCreateForm, useDebouncedValue, useIgnoreStrayFileDrops } from "../../ui";
import { ALL, type Lot, type LotStatus } from "../../domain";
import { changeLotStatus, photoThumbUrl, useStoreLots } from "../../data/store";
import { Gavel, Plus } from "../../ui/icons";
import { CreateLotDialog } from "./CreateLotDialog";
import { DeleteLotDialog } from "./DeleteLotDialog";
import { EditLotDialog } from "./EditLotDialog";
import { filterLots } from "./lotFilter";
import { LotDetailsModal } from "./LotDetailsModal";
import type { LotCardPhotos } from "./LotCard";
import { LotGrid } from "./LotGrid";
import type { LotAction } from "./lotMenu";
import { LotsFrame } from "./LotsFrame";
import { NewLotPhotosDialog } from "./photos/NewLotPhotosDialog";
import { useLotFilters } from "./useLotFilters";

type Dialog =
  | { kind: "create" }
  | { kind: "edit" | "delete" | "photos"; lot: Lot }
  // `files` were dropped onto the lot's card, for the dialog to add.
  | { kind: "details"; lot: Lot; files?: readonly File[] }
  | null;

const STATUS_STEPS: Partial<Record<LotAction, { to: LotStatus; what: string }>> = {
  start: { to: "LIVE", what: "start the auction" },
  end: { to: "ENDED", what: "end the auction" },
};

/** How long the search text must rest before the server is asked. */
export const SEARCH_PAUSE_MS = 250;

/**
 * The store's lots a page at a time: no samples, the search asked of the
 * server once typing pauses, card actions carried out, and the list updated
 * in place from each answer. Every failure is said on screen. Cards show
 * their cover; photos dropped onto one open its details and are added there.
 */
export function StoreLotsPage() {
  const { filters, toolPanel } = useLotFilters();
  const search = useDebouncedValue(filters.search, SEARCH_PAUSE_MS);
  const answer = useStoreLots(filters.status, filters.platform, search);
  const { setValue, hasMore, loadingMore, moreFailure, loadMore } = answer;
  const location = useLocation();
  const [dialog, setDialog] = useState<Dialog>(() => (asksForCreateForm(location.state) ? { kind: "create" } : null));
  const [actionFailure, setActionFailure] = useState<string | null>(null);
  useIgnoreStrayFileDrops();

  const replace = (lot: Lot) => setValue((lots) => lots?.map((held) => (held.id === lot.id ? lot : held)) ?? lots);
  const closeDialog = () => setDialog(null);

  async function changeStatus(lot: Lot, step: { to: LotStatus; what: string }) {
    setActionFailure(null);
    const outcome = await changeLotStatus(lot.id, { status: step.to }, step.what);
    if (outcome.ok) replace(outcome.value);
    else setActionFailure(outcome.failure.message);
  }

  function handleAction(action: LotAction, lot: Lot) {
    console.log(`Action: ${action}`, lot);
    const step = STATUS_STEPS[action];
    if (step) void changeStatus(lot, step);
    else if (action === "edit" || action === "delete") setDialog({ kind: action, lot });
    else setDialog({ kind: "details", lot });
  }

  const filtered = filters.status !== ALL || filters.platform !== ALL || search !== "";
  const openCreate = () => setDialog({ kind: "create" });
  const cardPhotos: LotCardPhotos = {
    thumbUrl: photoThumbUrl,
    onDrop: (lot, files) => setDialog({ kind: "details", lot, files }),
  };

  return (
    <LotsFrame onCreate={openCreate} toolPanel={toolPanel}>
      <StoreAnswerView
        answer={answer}
        loadingText="Loading lots…"
        actionFailure={actionFailure}
        onDismissAction={() => setActionFailure(null)}
        empty={{
          when: (lots) => lots.length === 0 && !filtered,
          state: (
            <EmptyState icon={Gavel} title="No lots yet" line="Create your first auction lot to start selling.">
              <Button onClick={openCreate}>
                <Plus className="h-5 w-5" />
                Create Lot
              </Button>
            </EmptyState>
          ),
        }}
      >
        {(lots) => {
          // The held page is narrowed at once as the user types; the server's answer follows.
          const shown = filterLots(lots, filters);
          return (
            <>
              <LotGrid lots={shown} onAction={handleAction} photos={cardPhotos} />
              {shown.length === 0 && <EmptyState icon={Gavel} title="No lots found" />}
            </>
          );
        }}
      </StoreAnswerView>
      {/* Under the empty state too: deleting every lot shown may leave more on the server. */}
      {hasMore && <LoadMore onLoadMore={loadMore} loading={loadingMore} failure={moreFailure?.message} />}

      {dialog?.kind === "create" && (
        <CreateLotDialog
          onClose={closeDialog}
          onCreated={(lot) => {
            setValue((held) => [lot, ...(held ?? [])]);
            setDialog({ kind: "photos", lot });
          }}
        />
      )}
      {dialog?.kind === "edit" && (
        <EditLotDialog
          lot={dialog.lot}
          onClose={closeDialog}
          onSaved={(lot) => {
            replace(lot);
            closeDialog();
          }}
          onLotChanged={replace}
        />
      )}
      {dialog?.kind === "delete" && (
        <DeleteLotDialog
          lot={dialog.lot}
          onClose={closeDialog}
          onDeleted={(lot) => {
            setValue((held) => held?.filter((other) => other.id !== lot.id) ?? held);
            closeDialog();
          }}
        />
      )}
      {dialog?.kind === "details" && (
        <LotDetailsModal lot={dialog.lot} droppedFiles={dialog.files} onClose={closeDialog} onLotChanged={replace} />
      )}
      {dialog?.kind === "photos" && <NewLotPhotosDialog lot={dialog.lot} onClose={closeDialog} onLotChanged={replace} />}
    </LotsFrame>
  );
}
