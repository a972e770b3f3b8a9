import { checkLotFields, type Lot } from "../../domain";
import { updateLot, useStoreSave } from "../../data/store";
import { fieldsFromLot, lotChanges, onlyBasicsEditable } from "./storeLotForm";
import { LotFormModal } from "./LotFormModal";
import { LotPhotos } from "./photos/LotPhotos";
import { PHOTO_DROP_TEXT } from "./photos/photoTexts";
import { useLotPhotos } from "./photos/useLotPhotos";
import { useLotRefresh } from "./photos/useLotRefresh";

export interface EditLotDialogProps {
  lot: Lot;
  onClose: () => void;
  onSaved: (lot: Lot) => void;
  /** The lot afresh after each change to its photos, which take effect at once. */
  onLotChanged: (lot: Lot) => void;
}

/**
 * The lot form filled in from the lot; saves only what changed, and nothing
 * when nothing did. Its photos are managed here too, each change sent as it
 * is made.
 */
export function EditLotDialog({ lot, onClose, onSaved, onLotChanged }: EditLotDialogProps) {
  const { saving, failure, fieldErrors, save } = useStoreSave();
  const photos = useLotPhotos(lot.id, useLotRefresh(lot.id, onLotChanged));
  const initial = fieldsFromLot(lot);
  return (
    <LotFormModal
      isOpen
      heading="Edit Auction Lot"
      submitText="Save Changes"
      initial={initial}
      withItemCount
      basicsOnly={onlyBasicsEditable(lot.status)}
      busy={saving}
      failure={failure?.message}
      fieldErrors={fieldErrors}
      check={(fields) => checkLotFields(fields, initial)}
      onClose={onClose}
      onSubmit={async (fields) => {
        const changes = lotChanges(lot, fields);
        if (Object.keys(changes).length === 0) return onSaved(lot);
        const outcome = await save(() => updateLot(lot.id, changes));
        if (outcome.ok) onSaved(outcome.value);
      }}
      onDropFiles={photos.ready ? photos.uploads.add : undefined}
      dropText={PHOTO_DROP_TEXT}
    >
      <LotPhotos state={photos} note="Photos are kept as soon as they are added, moved or deleted; Cancel does not undo that." />
    </LotFormModal>
  );
}
