import { useState } from "react";
import { useLocation } from "react-router";
import { Button, EmptyState, LoadMore, StoreAnswerView, asksForCreateForm, useDebouncedValue, useIgnoreStrayFileDrops } from "../../ui";
import { ALL, STORE_PLATFORM_ORDER, type ListingPlatform, type LotStatus, type StoreLot } from "../../domain";
import { changeLotStatus, exportFilter, photoThumbUrl, useStoreLots, type ExportChoice } from "../../data/store";
import { Gavel, Plus } from "../../ui/icons";
import { CreateLotDialog } from "./CreateLotDialog";
import { DeleteLotDialog } from "./DeleteLotDialog";
import { EditLotDialog } from "./EditLotDialog";
import { ExportBar } from "./export/ExportBar";
import { ExportDialog } from "./export/ExportDialog";
import { exportScope } from "./export/exportScope";
import { useLotSelection } from "./export/useLotSelection";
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
  | { kind: "edit" | "delete" | "photos"; lot: StoreLot }
  // `files` were dropped onto the lot's card, for the dialog to add.
  | { kind: "details"; lot: StoreLot; files?: readonly File[] }
  | { kind: "export"; platform: ListingPlatform; choice: ExportChoice }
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
 * Picked lots, or else every lot of the filter, go into a platform's listing file.
 */
export function StoreLotsPage() {
  const { filters, toolPanel } = useLotFilters(STORE_PLATFORM_ORDER);
  const search = useDebouncedValue(filters.search, SEARCH_PAUSE_MS);
  const answer = useStoreLots(filters.status, filters.platform, search);
  const { setValue, hasMore, loadingMore, moreFailure, loadMore } = answer;
  const location = useLocation();
  const [dialog, setDialog] = useState<Dialog>(() => (asksForCreateForm(location.state) ? { kind: "create" } : null));
  const [actionFailure, setActionFailure] = useState<string | null>(null);
  const selection = useLotSelection();
  const [exportPlatform, setExportPlatform] = useState<ListingPlatform>("WHATNOT");
  useIgnoreStrayFileDrops();

  const replace = (lot: StoreLot) => setValue((lots) => lots?.map((held) => (held.id === lot.id ? lot : held)) ?? lots);
  const closeDialog = () => setDialog(null);

  async function changeStatus(lot: StoreLot, step: { to: LotStatus; what: string }) {
    setActionFailure(null);
    const outcome = await changeLotStatus(lot.id, { status: step.to }, step.what);
    if (outcome.ok) replace(outcome.value);
    else setActionFailure(outcome.failure.message);
  }

  function handleAction(action: LotAction, lot: StoreLot) {
    console.log(`Action: ${action}`, lot);
    const step = STATUS_STEPS[action];
    if (step) void changeStatus(lot, step);
    else if (action === "edit" || action === "delete") setDialog({ kind: action, lot });
    else setDialog({ kind: "details", lot });
  }

  const filtered = filters.status !== ALL || filters.platform !== ALL || search !== "";
  const openCreate = () => setDialog({ kind: "create" });
  const cardPhotos: LotCardPhotos<StoreLot> = {
    thumbUrl: photoThumbUrl,
    onDrop: (lot, files) => setDialog({ kind: "details", lot, files }),
  };
  // The picked lots in the list's order (those no longer loaded after them); else
  // the filter as the server was last asked for the list.
  const exportChoice = (): ExportChoice => {
    if (selection.selected.size === 0) return { filter: exportFilter(filters.status, filters.platform, search) };
    const listed = (answer.value ?? []).map((lot) => String(lot.id)).filter((id) => selection.selected.has(id));
    const unlisted = [...selection.selected].filter((id) => !listed.includes(id));
    return { ids: [...listed, ...unlisted] };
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
              <ExportBar
                selectedCount={selection.selected.size}
                onSelectAllShown={() => selection.add(shown.map((lot) => String(lot.id)))}
                onClearSelection={selection.clear}
                platform={exportPlatform}
                onPlatformChange={setExportPlatform}
                onExport={() => setDialog({ kind: "export", platform: exportPlatform, choice: exportChoice() })}
                scope={exportScope({ selected: selection.selected.size, filtered, loaded: lots.length, hasMore })}
              />
              <LotGrid
                lots={shown}
                onAction={handleAction}
                photos={cardPhotos}
                selection={{ selected: selection.selected, onToggle: (lot) => selection.toggle(String(lot.id)) }}
              />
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
            selection.remove(String(lot.id));
            closeDialog();
          }}
        />
      )}
      {dialog?.kind === "details" && (
        <LotDetailsModal lot={dialog.lot} droppedFiles={dialog.files} onClose={closeDialog} onLotChanged={replace} />
      )}
      {dialog?.kind === "photos" && <NewLotPhotosDialog lot={dialog.lot} onClose={closeDialog} onLotChanged={replace} />}
      {dialog?.kind === "export" && (
        <ExportDialog platform={dialog.platform} choice={dialog.choice} onClose={closeDialog} onExported={answer.reload} />
      )}
    </LotsFrame>
  );
}
