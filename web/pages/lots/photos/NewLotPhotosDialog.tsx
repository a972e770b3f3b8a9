import { Button, Modal } from "../../../ui";
import type { StoreLot } from "../../../domain";
import { Check } from "../../../ui/icons";
import { LotPhotos } from "./LotPhotos";
import { PHOTO_DROP_TEXT } from "./photoTexts";
import { useLotPhotos } from "./useLotPhotos";
import { useLotRefresh } from "./useLotRefresh";

export interface NewLotPhotosDialogProps {
  lot: StoreLot;
  onClose: () => void;
  onLotChanged: (lot: StoreLot) => void;
}

/** The step after a lot is created: its photos can be added at once, or later from its details. */
export function NewLotPhotosDialog({ lot, onClose, onLotChanged }: NewLotPhotosDialogProps) {
  const photos = useLotPhotos(lot.id, useLotRefresh(lot.id, onLotChanged));
  return (
    <Modal
      isOpen
      onClose={onClose}
      title="Add Photos"
      className="max-w-2xl"
      onDropFiles={photos.ready ? photos.uploads.add : undefined}
      dropText={PHOTO_DROP_TEXT}
    >
      <div className="space-y-6">
        <p className="flex items-start gap-2 text-text-secondary">
          <Check className="mt-0.5 h-5 w-5 shrink-0 text-success" />
          <span>
            <span className="font-medium text-text-primary">{lot.title}</span> ({lot.lotId}) was created. Add its photos now, or later
            from the lot's details.
          </span>
        </p>
        <LotPhotos state={photos} />
        <div className="flex justify-end">
          <Button type="button" onClick={onClose}>
            Done
          </Button>
        </div>
      </div>
    </Modal>
  );
}
