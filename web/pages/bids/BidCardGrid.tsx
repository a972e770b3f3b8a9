import { AnimatePresence } from "motion/react-sync";
import type { Bid, StorePlatform } from "../../domain";
import { BidCard } from "./BidCard";

export function BidCardGrid({ bids }: { bids: readonly Bid<StorePlatform>[] }) {
  return (
    <div className="grid grid-cols-1 md:grid-cols-2 lg:grid-cols-3 gap-4">
      <AnimatePresence mode="popLayout">
        {bids.map((bid) => (
          <BidCard key={bid.id} bid={bid} />
        ))}
      </AnimatePresence>
    </div>
  );
}
