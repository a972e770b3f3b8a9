import { useState } from "react";
import { ALL, type FilterChoice, type LotStatus, type StorePlatform } from "../../domain";
import type { LotFilters } from "./lotFilter";
import type { LotToolPanelProps } from "./LotToolPanel";

/**
 * The search text, the two filters and the filter panel's open flag, all
 * starting afresh with the page; the platform filter offers `platformOrder`.
 */
export function useLotFilters<P extends StorePlatform>(platformOrder: readonly P[]): { filters: LotFilters<P>; toolPanel: LotToolPanelProps<P> } {
  const [search, setSearch] = useState("");
  const [status, setStatus] = useState<FilterChoice<LotStatus>>(ALL);
  const [platform, setPlatform] = useState<FilterChoice<P>>(ALL);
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
      platformOrder,
      onStatusChange: setStatus,
      onPlatformChange: setPlatform,
    },
  };
}
