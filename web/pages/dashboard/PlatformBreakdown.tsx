import { PLATFORM_LABELS, PLATFORM_ORDER, platformBadgeClasses, type AuctionStats } from "../../domain";
import { BreakdownList } from "./BreakdownList";

export interface PlatformBreakdownProps {
  byPlatform: AuctionStats["byPlatform"];
}

export function PlatformBreakdown({ byPlatform }: PlatformBreakdownProps) {
  return (
    <BreakdownList counts={byPlatform} order={PLATFORM_ORDER} labels={PLATFORM_LABELS} colourOf={platformBadgeClasses} />
  );
}
