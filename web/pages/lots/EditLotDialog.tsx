import { useState } from "react";
import { STORE_PLATFORM_ORDER, type StoreLot } from "../../domain";
import { updateLot, usePlatformCatalog, useStoreSave, type ListingChange } from "../../data/store";
import { onlyBasicsEditable } from "./storeLotForm";
import { ListingFields } from "./ListingFields";
import { LotFormModal } from "./LotFormModal";
import { checkStoreLotFields, placeRefusals, storeFieldsFromLot, storeLotChanges } from "./storeListingForm";
import { LotPhotos } from "./photos/LotPhotos";
import { PHOTO_DROP_TEXT } from "./photos/photoTexts";
import { useLotPhotos } from "./photos/useLotPhotos";
import { useLotRefresh } from "./photos/useLotRefresh";

export interface EditLotDialogProps {
  lot: StoreLot;
  onClose: () => void;
  onSaved: (lot: StoreLot) => void;
  /** The lot afresh after each change to its photos, which take effect at once. */
  onLotChanged: (lot: StoreLot) => void;
}

/**
 * The lot form filled in from the lot; saves only what changed, and nothing
 * when nothing did. Its photos are managed here too, each change sent as it
 * is made.
 */
export function EditLotDialog({ lot, onClose, onSaved, onLotChanged }: EditLotDialogProps) {
  const { saving, failure, fieldErrors, save } = useStoreSave();
  const catalog = usePlatformCatalog();
  const photos = useLotPhotos(lot.id, useLotRefresh(lot.id, onLotChanged));
  // The listings of the last body sent: the store names their members by place in it.
  const [sentListings, setSentListings] = useState<ListingChange[]>();
  const initial = storeFieldsFromLot(lot);
  return (
    <LotFormModal
      isOpen
      heading="Edit Auction Lot"
      submitText="Save Changes"
      initial={initial}
      platformOrder={STORE_PLATFORM_ORDER}
      withItemCount
      basicsOnly={onlyBasicsEditable(lot.status)}
      busy={saving}
      failure={failure?.message}
      fieldErrors={placeRefusals(fieldErrors, sentListings)}
      check={(fields) => checkStoreLotFields(fields, initial, catalog)}
      onClose={onClose}
      onSubmit={async (fields) => {
        const changes = storeLotChanges(lot, fields);
        if (Object.keys(changes).length === 0) return onSaved(lot);
        setSentListings(changes.listings);
        const outcome = await save(() => updateLot(lot.id, changes));
        if (outcome.ok) onSaved(outcome.value);
      }}
      onDropFiles={photos.ready ? photos.uploads.add : undefined}
      dropText={PHOTO_DROP_TEXT}
      moreFields={(form) => <ListingFields form={form} lot={lot} catalog={catalog} />}
    >
      <LotPhotos state={photos} note="Photos are kept as soon as they are added, moved or deleted; Cancel does not undo that." />
    </LotFormModal>
  );
}
