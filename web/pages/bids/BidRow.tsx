import type { Ref } from "react";
import { motion } from "../../ui/motion/elements";
import { SMALL_RISE_IN } from "../../ui";
import { formatCurrency, formatDateTime, type Bid, type StorePlatform } from "../../domain";
import { Clock } from "../../ui/icons";
import { AutoTag, BidAvatar, BidPlatformBadge, WinningMark } from "./bidMarks";
import { bidderDisplayName } from "./bidFilter";

const CELL = "py-4 px-4";

// Rows rise in but leave at once: filtering should not linger.
const { initial, animate } = SMALL_RISE_IN;

export function BidRow({ bid, ref }: { bid: Bid<StorePlatform>; ref?: Ref<HTMLTableRowElement> }) {
  return (
    <motion.tr
      ref={ref}
      initial={initial}
      animate={animate}
      className="border-b border-border hover:bg-bg-tertiary/50 transition-colors"
    >
      <td className={CELL}>
        <div className="flex items-center gap-3">
          <BidAvatar bid={bid} />
          <div>
            <p className="text-text-primary font-medium">{bidderDisplayName(bid)}</p>
            <p className="text-text-muted text-sm">{bid.bidderId}</p>
          </div>
        </div>
      </td>
      <td className={CELL}>
        <span className="text-text-primary">{bid.lotId}</span>
      </td>
      <td className={CELL}>
        <BidPlatformBadge bid={bid} />
      </td>
      <td className={CELL}>
        <div className="flex items-center gap-2">
          <span className="text-nv-yellow font-bold text-lg">{formatCurrency(bid.amount)}</span>
          {bid.isAutoBid && <AutoTag />}
        </div>
      </td>
      <td className={CELL}>{bid.isWinning ? <WinningMark /> : <span className="text-text-muted text-sm">Outbid</span>}</td>
      <td className={CELL}>
        <div className="flex items-center gap-2 text-text-secondary text-sm">
          <Clock className="h-4 w-4" />
          {formatDateTime(bid.bidAt)}
        </div>
      </td>
    </motion.tr>
  );
}
