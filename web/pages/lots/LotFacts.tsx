import { mergeClasses } from "../../ui";
import {
  platformLabel,
  STATUS_LABELS,
  formatCurrency,
  formatDateTime,
  platformBadgeClasses,
  statusBadgeClasses,
  type Lot,
  type StorePlatform,
} from "../../domain";

const BADGE = "px-2 py-0.5 rounded text-xs font-medium text-white";
const money = (amount: number | null | undefined) => (amount ? formatCurrency(amount) : "-");

/** Everything known about one lot, as label and value pairs. */
export function LotFacts({ lot }: { lot: Lot<StorePlatform> }) {
  const facts: [string, string][] = [
    ["Starting", formatCurrency(lot.startingPrice)],
    ["Reserve", money(lot.reservePrice)],
    ["Current Bid", money(lot.currentBid)],
    ["Bids", String(lot.bidCount ?? 0)],
    ["Items", String(lot.itemCount ?? "-")],
    ["Scheduled", lot.scheduledAt ? formatDateTime(lot.scheduledAt) : "-"],
  ];
  return (
    <div className="space-y-4">
      <div>
        <div className="flex items-center gap-2 mb-1">
          <span className={mergeClasses(BADGE, statusBadgeClasses(lot.status))}>{STATUS_LABELS[lot.status]}</span>
          <span className={mergeClasses(BADGE, platformBadgeClasses(lot.platform))}>{platformLabel(lot.platform)}</span>
          <span className="text-text-subtle text-sm">{lot.lotId}</span>
        </div>
        {lot.description && <p className="text-text-secondary text-sm mt-2">{lot.description}</p>}
      </div>
      <dl className="grid grid-cols-3 gap-4 bg-bg-tertiary rounded-lg p-4">
        {facts.map(([label, value]) => (
          <div key={label}>
            <dt className="text-text-subtle text-xs">{label}</dt>
            <dd className="text-text-primary font-medium">{value}</dd>
          </div>
        ))}
      </dl>
      {lot.winningBid ? (
        <div className="flex items-center justify-between border border-success/30 bg-success/5 rounded-lg px-4 py-3">
          <span className="text-text-secondary text-sm">
            Winning Bid{lot.winnerName ? ` · ${lot.winnerName}` : ""}
          </span>
          <span className="text-success font-bold">{formatCurrency(lot.winningBid)}</span>
        </div>
      ) : null}
    </div>
  );
}
