import { useState, type ReactNode } from "react";
import { EmptyState } from "../../ui";
import { ALL, type Bid, type FilterChoice, type StorePlatform } from "../../domain";
import { DollarSign } from "../../ui/icons";
import { BidCardGrid } from "./BidCardGrid";
import { BidSummaryRow } from "./BidSummaryRow";
import { BidsTable } from "./BidsTable";
import { BidsToolPanel } from "./BidsToolPanel";
import type { BidsViewMode } from "./ViewModeSwitch";
import { filterBids } from "./bidFilter";

export interface BidsViewProps<P extends StorePlatform> {
  /** The bids the summary counts and the filters narrow. */
  source: readonly Bid<P>[];
  /** The platforms the mode knows, in its order, for the platform filter. */
  platformOrder: readonly P[];
  /** Holds back the empty state while the first answer is out. */
  loading: boolean;
  /** What stands in place of the empty state when there are no bids at all. */
  noBids?: ReactNode;
  /** Said under the summary, e.g. that it counts only the bids loaded so far. */
  summaryNote?: string;
}

/** The summary figures, the search and filter tools, and the bids as a table or as cards. */
export function BidsView<P extends StorePlatform>({ source, platformOrder, loading, noBids, summaryNote }: BidsViewProps<P>) {
  const [search, setSearch] = useState("");
  const [platform, setPlatform] = useState<FilterChoice<P>>(ALL);
  const [filtersOpen, setFiltersOpen] = useState(false);
  const [viewMode, setViewMode] = useState<BidsViewMode>("table");
  const shown = filterBids(source, { search, platform });

  return (
    <>
      <BidSummaryRow bids={source} />
      {summaryNote && <p className="-mt-3 mb-6 text-text-muted text-xs">{summaryNote}</p>}

      <BidsToolPanel
        search={search}
        onSearchChange={setSearch}
        platform={platform}
        platformOrder={platformOrder}
        onPlatformChange={setPlatform}
        filtersOpen={filtersOpen}
        onToggleFilters={() => setFiltersOpen((open) => !open)}
        viewMode={viewMode}
        onViewModeChange={setViewMode}
      />

      {viewMode === "table" ? <BidsTable bids={shown} /> : <BidCardGrid bids={shown} />}
      {shown.length === 0 &&
        !loading &&
        (source.length === 0 && noBids !== undefined ? noBids : <EmptyState icon={DollarSign} title="No bids found" />)}
    </>
  );
}
