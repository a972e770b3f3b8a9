import { TiltCardBody, TiltCardContainer, TiltCardItem } from "../../ui";
import { formatCurrency, formatDateTime, type Bid, type StorePlatform } from "../../domain";
import { Clock } from "../../ui/icons";
import { AutoTag, BidAvatar, BidPlatformBadge, WinningMark } from "./bidMarks";
import { bidderDisplayName } from "./bidFilter";

export function BidCard({ bid }: { bid: Bid<StorePlatform> }) {
  return (
    // The tilting box would shrink to its content; the card fills its column.
    <TiltCardContainer containerClassName="py-2 w-full" className="w-full">
      <TiltCardBody className="bg-bg-card border border-border rounded-xl p-4 hover:border-border-light transition-all w-full">
        <TiltCardItem translateZ={10} className="w-full flex items-start justify-between mb-3">
          <div className="flex items-center gap-3">
            <TiltCardItem translateZ={20}>
              <BidAvatar bid={bid} />
            </TiltCardItem>
            <div>
              <p className="text-text-primary font-medium">{bidderDisplayName(bid)}</p>
              <p className="text-text-muted text-xs">{bid.lotId}</p>
            </div>
          </div>
          <BidPlatformBadge bid={bid} />
        </TiltCardItem>
        <TiltCardItem translateZ={15} className="w-full flex items-center justify-between">
          <div className="flex items-center gap-2">
            <span className="text-nv-yellow font-bold text-xl">{formatCurrency(bid.amount)}</span>
            {bid.isAutoBid && <AutoTag />}
          </div>
          {bid.isWinning && <WinningMark />}
        </TiltCardItem>
        <TiltCardItem
          translateZ={5}
          className="w-full flex items-center gap-2 mt-3 pt-3 border-t border-border text-text-muted text-sm"
        >
          <Clock className="h-4 w-4" />
          {formatDateTime(bid.bidAt)}
        </TiltCardItem>
      </TiltCardBody>
    </TiltCardContainer>
  );
}
