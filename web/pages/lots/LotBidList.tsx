import { FailureNotice, LoadingState, mergeClasses } from "../../ui";
import { formatCurrency, formatDateTime, type StoreBid } from "../../domain";
import type { StoreAnswer } from "../../data/store";
import { Trophy, User } from "../../ui/icons";

/** The bids on one lot, newest first, as the store answered them. */
export function LotBidList({ answer }: { answer: StoreAnswer<StoreBid[]> }) {
  const bids = answer.value ?? [];
  return (
    <section>
      <h3 className="text-text-primary font-semibold mb-3">Bids{answer.value ? ` (${bids.length})` : ""}</h3>
      {answer.failure && <FailureNotice message={answer.failure.message} className="mb-3" />}
      {answer.loading ? (
        <LoadingState text="Loading bids…" />
      ) : bids.length === 0 ? (
        <p className="text-text-subtle text-sm py-4 text-center">No bids on this lot yet</p>
      ) : (
        <ul className="divide-y divide-border border border-border rounded-lg">
          {bids.map((bid) => (
            <li key={bid.id} className="flex items-center justify-between gap-3 px-4 py-3">
              <div className="flex items-center gap-3">
                <div
                  className={mergeClasses(
                    "w-8 h-8 rounded-full flex items-center justify-center",
                    bid.isWinning ? "bg-success/20 text-success" : "bg-bg-tertiary text-text-subtle",
                  )}
                >
                  {bid.isWinning ? <Trophy className="h-4 w-4" /> : <User className="h-4 w-4" />}
                </div>
                <div>
                  <p className="text-text-primary text-sm font-medium">{bid.bidderName || bid.bidderId}</p>
                  <p className="text-text-subtle text-xs">{formatDateTime(bid.bidAt)}</p>
                </div>
              </div>
              <div className="flex items-center gap-2">
                {bid.isAutoBid && <span className="text-text-subtle text-xs bg-bg-tertiary px-2 py-0.5 rounded">Auto</span>}
                <span className="text-nv-yellow font-bold">{formatCurrency(bid.amount)}</span>
              </div>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
