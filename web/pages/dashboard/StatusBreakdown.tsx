import { STATUS_LABELS, STATUS_ORDER, statusBadgeClasses, type AuctionStats } from "../../domain";
import { BreakdownList } from "./BreakdownList";

export interface StatusBreakdownProps {
  byStatus: AuctionStats["byStatus"];
}

export function StatusBreakdown({ byStatus }: StatusBreakdownProps) {
  return <BreakdownList counts={byStatus} order={STATUS_ORDER} labels={STATUS_LABELS} colourOf={statusBadgeClasses} />;
}
