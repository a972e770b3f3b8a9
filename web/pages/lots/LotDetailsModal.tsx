import { useEffect } from "react";
import { FailureNotice, Modal } from "../../ui";
import type { StoreLot } from "../../domain";
import { loadLot, loadLotBids, useStoreAnswer } from "../../data/store";
import { BidForm } from "./BidForm";
import { LotBidList } from "./LotBidList";
import { LotFacts } from "./LotFacts";
import { LotPhotos } from "./photos/LotPhotos";
import { PHOTO_DROP_TEXT } from "./photos/photoTexts";
import { useLotPhotos } from "./photos/useLotPhotos";
import { useLotRefresh } from "./photos/useLotRefresh";
import { SaleForm } from "./SaleForm";

export interface LotDetailsModalProps {
  lot: StoreLot;
  onClose: () => void;
  /** Every fresher copy of the lot, so the list follows. */
  onLotChanged: (lot: StoreLot) => void;
  /** Files dropped onto the lot's card: sent as soon as the lot's photos are known. */
  droppedFiles?: readonly File[];
}

/**
 * One lot with its photos and bids, read afresh from the store. A live lot
 * takes bids here; an ended one is sold or closed without a sale. Files
 * dropped anywhere on the dialog are added to the lot's photos.
 */
export function LotDetailsModal({ lot: listed, onClose, onLotChanged, droppedFiles }: LotDetailsModalProps) {
  const fresh = useStoreAnswer(() => loadLot(listed.id), [listed.id]);
  const bids = useStoreAnswer(() => loadLotBids(listed.id), [listed.id]);
  const lot = fresh.value ?? listed;
  const refresh = useLotRefresh(listed.id, (changed) => {
    fresh.setValue(changed);
    // Said here too: once the dialog is gone its effect no longer tells the list.
    onLotChanged(changed);
  });
  const photos = useLotPhotos(listed.id, refresh, droppedFiles);

  useEffect(() => {
    if (fresh.value) onLotChanged(fresh.value);
    // Only a new copy of the lot is news for the list.
  }, [fresh.value]);

  function afterBid() {
    fresh.reload();
    bids.reload();
  }

  // The sale's answer is the lot itself: the dialog and the list change together.
  function afterSale(sold: StoreLot) {
    fresh.setValue(sold);
    onLotChanged(sold);
  }

  return (
    <Modal
      isOpen
      onClose={onClose}
      title={lot.title}
      className="max-w-2xl"
      onDropFiles={photos.ready ? photos.uploads.add : undefined}
      dropText={PHOTO_DROP_TEXT}
    >
      <div className="space-y-6">
        {fresh.failure && <FailureNotice message={fresh.failure.message} />}
        <LotFacts lot={lot} />
        <LotPhotos state={photos} />
        {lot.status === "LIVE" && <BidForm lot={lot} onPlaced={afterBid} />}
        {lot.status === "ENDED" && !bids.loading && (
          <SaleForm lot={lot} winning={bids.value?.find((bid) => bid.isWinning)} onFinished={afterSale} />
        )}
        <LotBidList answer={bids} />
      </div>
    </Modal>
  );
}
