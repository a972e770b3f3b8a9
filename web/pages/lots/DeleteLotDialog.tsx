import { Button, FailureNotice, Modal } from "../../ui";
import type { StoreLot } from "../../domain";
import { deleteLot, useStoreSave } from "../../data/store";
import { Trash2 } from "../../ui/icons";

export interface DeleteLotDialogProps {
  lot: StoreLot;
  onClose: () => void;
  onDeleted: (lot: StoreLot) => void;
}

/** Asks before a lot and its bids are deleted for good. */
export function DeleteLotDialog({ lot, onClose, onDeleted }: DeleteLotDialogProps) {
  const { saving, failure, save } = useStoreSave();
  async function confirm() {
    const outcome = await save(() => deleteLot(lot.id));
    if (outcome.ok) onDeleted(lot);
  }
  return (
    <Modal isOpen onClose={onClose} title="Delete Lot" className="max-w-md">
      <div className="space-y-4">
        {failure && <FailureNotice message={failure.message} />}
        <p className="text-text-secondary">
          Delete <span className="text-text-primary font-medium">{lot.title}</span> ({lot.lotId})? Its bids are deleted
          with it. This cannot be undone.
        </p>
        <div className="flex gap-3 pt-2">
          <Button type="button" variant="secondary" className="flex-1" onClick={onClose}>
            Cancel
          </Button>
          <Button type="button" variant="danger" className="flex-1" loading={saving} onClick={() => void confirm()}>
            <Trash2 className="h-4 w-4" />
            Delete
          </Button>
        </div>
      </div>
    </Modal>
  );
}
