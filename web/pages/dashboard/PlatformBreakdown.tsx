import { STORE_PLATFORM_LABELS, platformBadgeClasses, type AuctionStats, type StorePlatform } from "../../domain";
import { BreakdownList } from "./BreakdownList";

export interface PlatformBreakdownProps<P extends StorePlatform> {
  byPlatform: AuctionStats<P>["byPlatform"];
  /** The platforms the mode knows, in its order. */
  order: readonly P[];
}

export function PlatformBreakdown<P extends StorePlatform>({ byPlatform, order }: PlatformBreakdownProps<P>) {
  return <BreakdownList counts={byPlatform} order={order} labels={STORE_PLATFORM_LABELS} colourOf={platformBadgeClasses} />;
}
