import { motion } from "../../frame/motion/elements";
import { AnimatePresence } from "motion/react";
import { Button, FADE_IN, mergeClasses, type FilterChoice, type LotStatus, type Platform } from "../../frame";
import { ChevronDown, Funnel, Search } from "../../frame/icons";
import { FilterPanel } from "./FilterPanel";

export interface LotToolPanelProps {
  search: string;
  onSearchChange: (search: string) => void;
  filtersOpen: boolean;
  onFiltersToggle: () => void;
  status: FilterChoice<LotStatus>;
  platform: FilterChoice<Platform>;
  onStatusChange: (status: FilterChoice<LotStatus>) => void;
  onPlatformChange: (platform: FilterChoice<Platform>) => void;
}

/** Search box, the "Filters" toggle and, while toggled open, the filter panel. */
export function LotToolPanel({
  search,
  onSearchChange,
  filtersOpen,
  onFiltersToggle,
  ...filters
}: LotToolPanelProps) {
  return (
    <motion.div {...FADE_IN} className="bg-bg-card border border-border rounded-xl p-4 mb-6">
      <div className="flex flex-col md:flex-row gap-4">
        <div className="flex-1 relative">
          <Search className="absolute left-3 top-1/2 -translate-y-1/2 h-5 w-5 text-text-muted" />
          <input
            type="text"
            placeholder="Search lots..."
            value={search}
            onChange={(event) => onSearchChange(event.target.value)}
            className="w-full bg-bg-tertiary border border-border rounded-lg pl-10 pr-4 py-2 text-text-primary focus:outline-none focus:border-nv-yellow"
          />
        </div>
        <Button variant={filtersOpen ? "primary" : "secondary"} onClick={onFiltersToggle}>
          <Funnel className="h-5 w-5" />
          Filters
          <ChevronDown className={mergeClasses("h-4 w-4 transition-transform", filtersOpen && "rotate-180")} />
        </Button>
      </div>
      <AnimatePresence>{filtersOpen && <FilterPanel {...filters} />}</AnimatePresence>
    </motion.div>
  );
}
