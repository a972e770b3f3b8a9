import { BorderBeam, TiltCardBody, TiltCardContainer, TiltCardItem, mergeClasses } from "../../ui";
import {
  platformLabel,
  STATUS_LABELS,
  formatCurrency,
  platformBadgeClasses,
  statusBadgeClasses,
  type Lot,
  type StorePlatform,
} from "../../domain";
import { Clock, Play } from "../../ui/icons";
import { formatStartTime, isSameLocalDate, startTime, startsWithinTheHour } from "./scheduledLots";

const BADGE = "px-2 py-0.5 rounded text-xs font-medium text-white";

export interface ScheduledLotCardProps {
  lot: Lot<StorePlatform>;
  /** Starts the auction; without it (the demo) the play button does nothing. */
  onStart?: (lot: Lot<StorePlatform>) => void;
}

export function ScheduledLotCard({ lot, onStart }: ScheduledLotCardProps) {
  // Read at every render; no timer renders the card again.
  const now = Date.now();
  const start = startTime(lot);
  return (
    // The tilting box would shrink to its content; the card fills its column.
    <TiltCardContainer containerClassName="py-2 w-full" className="w-full">
      <TiltCardBody className="relative bg-bg-card border border-border rounded-lg p-4 hover:border-border-light transition-all w-full">
        {startsWithinTheHour(lot, now) && <BorderBeam size={100} duration={4} colorFrom="#22c55e" colorTo="#F1C40F" />}
        <TiltCardItem translateZ={10} className="w-full flex items-start justify-between mb-2">
          <div className="flex items-center gap-2">
            <span className={mergeClasses(BADGE, statusBadgeClasses(lot.status))}>{STATUS_LABELS[lot.status] ?? ""}</span>
            <span className={mergeClasses(BADGE, platformBadgeClasses(lot.platform))}>
              {platformLabel(lot.platform) ?? ""}
            </span>
          </div>
          {lot.status === "SCHEDULED" && (
            <button
              type="button"
              aria-label="Start"
              onClick={onStart && (() => onStart(lot))}
              className="p-1 rounded hover:bg-bg-tertiary text-success transition-colors"
            >
              <Play className="h-4 w-4" />
            </button>
          )}
        </TiltCardItem>
        <TiltCardItem translateZ={15} as="h3" className="text-text-primary font-medium mb-1 line-clamp-1">
          {lot.title}
        </TiltCardItem>
        <p className="text-text-muted text-sm mb-2">{lot.lotId}</p>
        <TiltCardItem translateZ={10} className="w-full flex items-center justify-between">
          <span className="text-nv-yellow font-medium">{formatCurrency(lot.startingPrice)}</span>
          {start !== null && (
            <span
              className={mergeClasses(
                "flex items-center gap-1 text-sm",
                isSameLocalDate(new Date(start), new Date(now)) ? "text-nv-yellow" : "text-text-muted",
              )}
            >
              <Clock className="h-3 w-3" />
              {formatStartTime(start)}
            </span>
          )}
        </TiltCardItem>
      </TiltCardBody>
    </TiltCardContainer>
  );
}
