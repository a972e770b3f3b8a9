import { checkLotFields, type Lot } from "../../domain";
import { updateLot, useStoreSave } from "../../data/store";
import { fieldsFromLot, lotChanges, onlyBasicsEditable } from "./storeLotForm";
import { LotFormModal } from "./LotFormModal";

export interface EditLotDialogProps {
  lot: Lot;
  onClose: () => void;
  onSaved: (lot: Lot) => void;
}

/** The lot form filled in from the lot; saves only what changed, and nothing when nothing did. */
export function EditLotDialog({ lot, onClose, onSaved }: EditLotDialogProps) {
  const { saving, failure, fieldErrors, save } = useStoreSave();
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
    />
  );
}
