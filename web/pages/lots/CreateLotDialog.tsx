import { useState } from "react";
import { STORE_PLATFORM_ORDER, type StoreLot } from "../../domain";
import { createLot, usePlatformCatalog, useStoreSave, type ListingChange } from "../../data/store";
import { ListingFields } from "./ListingFields";
import { LotFormModal } from "./LotFormModal";
import { EMPTY_STORE_LOT_FORM_FIELDS, buildStoreLotRequest, checkStoreLotFields, placeRefusals } from "./storeListingForm";

export interface CreateLotDialogProps {
  onClose: () => void;
  onCreated: (lot: StoreLot) => void;
}

/** The store's create form: waits for the answer and stays open, with the backend's reasons, until the lot is saved. */
export function CreateLotDialog({ onClose, onCreated }: CreateLotDialogProps) {
  const { saving, failure, fieldErrors, save } = useStoreSave();
  const catalog = usePlatformCatalog();
  // The listings of the last body sent: the store names their members by place in it.
  const [sentListings, setSentListings] = useState<ListingChange[]>();
  return (
    <LotFormModal
      isOpen
      heading="Create Auction Lot"
      submitText="Create Lot"
      initial={EMPTY_STORE_LOT_FORM_FIELDS}
      platformOrder={STORE_PLATFORM_ORDER}
      withItemCount
      busy={saving}
      failure={failure?.message}
      fieldErrors={placeRefusals(fieldErrors, sentListings)}
      check={(fields) => checkStoreLotFields(fields, undefined, catalog)}
      onClose={onClose}
      onSubmit={async (fields) => {
        const request = buildStoreLotRequest(fields);
        setSentListings(request.listings);
        const outcome = await save(() => createLot(request));
        if (outcome.ok) onCreated(outcome.value);
      }}
      moreFields={(form) => <ListingFields form={form} catalog={catalog} />}
    />
  );
}
