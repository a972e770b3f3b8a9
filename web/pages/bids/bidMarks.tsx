import { mergeClasses } from "../../ui";
import { platformLabel, platformBadgeClasses, type Bid, type StorePlatform } from "../../domain";
import { Trophy, User } from "../../ui/icons";

// The small marks that the table row and the card share.

export function BidAvatar({ bid }: { bid: Bid<StorePlatform> }) {
  return (
    <div
      className={mergeClasses(
        "w-10 h-10 rounded-full flex items-center justify-center",
        bid.isWinning ? "bg-success/20" : "bg-bg-tertiary",
      )}
    >
      {bid.isWinning ? <Trophy className="h-5 w-5 text-success" /> : <User className="h-5 w-5 text-text-muted" />}
    </div>
  );
}

/** The platform's own text colour wins over the white default. */
export function BidPlatformBadge({ bid }: { bid: Bid<StorePlatform> }) {
  return (
    <span
      className={mergeClasses("px-2 py-1 rounded text-xs font-medium text-white", platformBadgeClasses(bid.platform))}
    >
      {platformLabel(bid.platform) ?? ""}
    </span>
  );
}

export function AutoTag() {
  return <span className="text-text-muted text-xs bg-bg-tertiary px-2 py-0.5 rounded">Auto</span>;
}

export function WinningMark() {
  return (
    <span className="flex items-center gap-1 text-success text-sm font-medium">
      <Trophy className="h-4 w-4" />
      Winning
    </span>
  );
}
