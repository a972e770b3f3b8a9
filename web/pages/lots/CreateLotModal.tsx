import { PLATFORM_ORDER } from "../../domain";
import type { CreateLotRequest } from "../../data";
import { buildCreateLotRequest } from "./createLotForm";
import { EMPTY_LOT_FORM_FIELDS } from "./lotForm";
import { LotFormModal } from "./LotFormModal";

export interface CreateLotModalProps {
  isOpen: boolean;
  onClose: () => void;
  onSubmit: (request: CreateLotRequest) => void;
}

/**
 * The demo's form for a new lot: once the browser's validation passes it
 * hands over the request and closes without waiting for the backend.
 */
export function CreateLotModal({ isOpen, onClose, onSubmit }: CreateLotModalProps) {
  return (
    <LotFormModal
      isOpen={isOpen}
      heading="Create Auction Lot"
      submitText="Create Lot"
      initial={EMPTY_LOT_FORM_FIELDS}
      platformOrder={PLATFORM_ORDER}
      onClose={onClose}
      onSubmit={(fields) => {
        onSubmit(buildCreateLotRequest(fields));
        onClose();
      }}
    />
  );
}
