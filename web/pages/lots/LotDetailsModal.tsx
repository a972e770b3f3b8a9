import { useEffect } from "react";
import { FailureNotice, Modal } from "../../ui";
import type { Lot } from "../../domain";
import { loadLot, loadLotBids, useStoreAnswer } from "../../data/store";
import { BidForm } from "./BidForm";
import { LotBidList } from "./LotBidList";
import { LotFacts } from "./LotFacts";
import { SaleForm } from "./SaleForm";

export interface LotDetailsModalProps {
  lot: Lot;
  onClose: () => void;
  /** Every fresher copy of the lot, so the list follows. */
  onLotChanged: (lot: Lot) => void;
}

/**
 * One lot with its bids, read afresh from the store. A live lot takes bids
 * here; an ended one is sold or closed without a sale.
 */
export function LotDetailsModal({ lot: listed, onClose, onLotChanged }: LotDetailsModalProps) {
  const fresh = useStoreAnswer(() => loadLot(listed.id), [listed.id]);
  const bids = useStoreAnswer(() => loadLotBids(listed.id), [listed.id]);
  const lot = fresh.value ?? listed;

  useEffect(() => {
    if (fresh.value) onLotChanged(fresh.value);
    // Only a new copy of the lot is news for the list.
  }, [fresh.value]);

  function afterBid() {
    fresh.reload();
    bids.reload();
  }

  // The sale's answer is the lot itself: the dialog and the list change together.
  function afterSale(sold: Lot) {
    fresh.setValue(sold);
    onLotChanged(sold);
  }

  return (
    <Modal isOpen onClose={onClose} title={lot.title} className="max-w-2xl">
      <div className="space-y-6">
        {fresh.failure && <FailureNotice message={fresh.failure.message} />}
        <LotFacts lot={lot} />
        {lot.status === "LIVE" && <BidForm lot={lot} onPlaced={afterBid} />}
        {lot.status === "ENDED" && !bids.loading && (
          <SaleForm lot={lot} winning={bids.value?.find((bid) => bid.isWinning)} onFinished={afterSale} />
        )}
        <LotBidList answer={bids} />
      </div>
    </Modal>
  );
}
