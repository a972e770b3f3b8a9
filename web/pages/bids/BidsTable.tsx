import { AnimatePresence } from "motion/react-sync";
import type { Bid, StorePlatform } from "../../domain";
import { BidRow } from "./BidRow";

const COLUMNS = ["Bidder", "Lot ID", "Platform", "Amount", "Status", "Time"];

export function BidsTable({ bids }: { bids: readonly Bid<StorePlatform>[] }) {
  return (
    <div className="bg-bg-card border border-border rounded-xl overflow-hidden">
      <div className="overflow-x-auto">
        <table className="w-full">
          <thead>
            <tr className="bg-bg-tertiary">
              {COLUMNS.map((column) => (
                <th key={column} className="text-left py-3 px-4 text-text-secondary text-sm font-medium">
                  {column}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            <AnimatePresence mode="popLayout">
              {bids.map((bid) => (
                <BidRow key={bid.id} bid={bid} />
              ))}
            </AnimatePresence>
          </tbody>
        </table>
      </div>
    </div>
  );
}
