import { useState } from "react";
import { ALL, type FilterChoice, type LotStatus, type Platform } from "../../domain";
import type { LotFilters } from "./lotFilter";
import type { LotToolPanelProps } from "./LotToolPanel";

/** The search text, the two filters and the filter panel's open flag, all starting afresh with the page. */
export function useLotFilters(): { filters: LotFilters; toolPanel: LotToolPanelProps } {
  const [search, setSearch] = useState("");
  const [status, setStatus] = useState<FilterChoice<LotStatus>>(ALL);
  const [platform, setPlatform] = useState<FilterChoice<Platform>>(ALL);
  const [filtersOpen, setFiltersOpen] = useState(false);
  return {
    filters: { search, status, platform },
    toolPanel: {
      search,
      onSearchChange: setSearch,
      filtersOpen,
      onFiltersToggle: () => setFiltersOpen((wasOpen) => !wasOpen),
      status,
      platform,
      onStatusChange: setStatus,
      onPlatformChange: setPlatform,
    },
  };
}
