import { useState } from "react";
import { motion } from "../../ui/motion/elements";
import { EmptyState, HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { ALL, type FilterChoice, type Platform } from "../../domain";
import { listOrSamples, useBidList } from "../../data";
import { DollarSign } from "../../ui/icons";
import { BidCardGrid } from "./BidCardGrid";
import { BidSummaryRow } from "./BidSummaryRow";
import { BidsTable } from "./BidsTable";
import { BidsToolPanel } from "./BidsToolPanel";
import type { BidsViewMode } from "./ViewModeSwitch";
import { filterBids } from "./bidFilter";
import { buildSampleBids } from "./sampleBids";

/** The bids on the user's lots: read-only, searchable, as a table or as cards. */
export function BidsPage() {
  const { bids, loading } = useBidList();
  const [search, setSearch] = useState("");
  const [platform, setPlatform] = useState<FilterChoice<Platform>>(ALL);
  const [filtersOpen, setFiltersOpen] = useState(false);
  const [viewMode, setViewMode] = useState<BidsViewMode>("table");

  // Rebuilt at every render so the sample times stay relative to now.
  const SAMPLE_BIDS = buildSampleBids(Date.now());
  const source = listOrSamples(bids, SAMPLE_BIDS);
  const shown = filterBids(source, { search, platform });

  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)">
      <motion.div {...HEADER_ENTRANCE} className="mb-8">
        <h1 className="text-3xl font-bold text-text-primary">Bids</h1>
        <p className="text-text-secondary mt-1">Track and manage bidding activity across all platforms</p>
      </motion.div>

      <BidSummaryRow bids={source} />

      <BidsToolPanel
        search={search}
        onSearchChange={setSearch}
        platform={platform}
        onPlatformChange={setPlatform}
        filtersOpen={filtersOpen}
        onToggleFilters={() => setFiltersOpen((open) => !open)}
        viewMode={viewMode}
        onViewModeChange={setViewMode}
      />

      {viewMode === "table" ? <BidsTable bids={shown} /> : <BidCardGrid bids={shown} />}
      {shown.length === 0 && !loading && <EmptyState icon={DollarSign} title="No bids found" />}
    </SpotlightSurface>
  );
}
