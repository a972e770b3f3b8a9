import { checkLotFields, type Lot } from "../../domain";
import { createLot, useStoreSave } from "../../data/store";
import { EMPTY_LOT_FORM_FIELDS } from "./lotForm";
import { buildStoreCreateRequest } from "./storeLotForm";
import { LotFormModal } from "./LotFormModal";

export interface CreateLotDialogProps {
  onClose: () => void;
  onCreated: (lot: Lot) => void;
}

/** The store's create form: waits for the answer and stays open, with the backend's reasons, until the lot is saved. */
export function CreateLotDialog({ onClose, onCreated }: CreateLotDialogProps) {
  const { saving, failure, fieldErrors, save } = useStoreSave();
  return (
    <LotFormModal
      isOpen
      heading="Create Auction Lot"
      submitText="Create Lot"
      initial={EMPTY_LOT_FORM_FIELDS}
      withItemCount
      busy={saving}
      failure={failure?.message}
      fieldErrors={fieldErrors}
      check={(fields) => checkLotFields(fields)}
      onClose={onClose}
      onSubmit={async (fields) => {
        const outcome = await save(() => createLot(buildStoreCreateRequest(fields)));
        if (outcome.ok) onCreated(outcome.value);
      }}
    />
  );
}
