import { motion } from "../../ui/motion/elements";
import { AnimatePresence } from "motion/react-sync";
import { FADE_IN, FiltersButton, SearchField } from "../../ui";
import type { FilterChoice, LotStatus, StorePlatform } from "../../domain";
import { FilterPanel } from "./FilterPanel";

export interface LotToolPanelProps<P extends StorePlatform = StorePlatform> {
  search: string;
  onSearchChange: (search: string) => void;
  filtersOpen: boolean;
  onFiltersToggle: () => void;
  status: FilterChoice<LotStatus>;
  platform: FilterChoice<P>;
  /** The platforms the mode knows, in its order. */
  platformOrder: readonly P[];
  onStatusChange: (status: FilterChoice<LotStatus>) => void;
  onPlatformChange: (platform: FilterChoice<P>) => void;
}

/** Search box, the "Filters" toggle and, while toggled open, the filter panel. */
export function LotToolPanel<P extends StorePlatform>({
  search,
  onSearchChange,
  filtersOpen,
  onFiltersToggle,
  ...filters
}: LotToolPanelProps<P>) {
  return (
    <motion.div {...FADE_IN} className="bg-bg-card border border-border rounded-xl p-4 mb-6">
      <div className="flex flex-col md:flex-row gap-4">
        <SearchField value={search} onChange={onSearchChange} placeholder="Search lots..." />
        <FiltersButton open={filtersOpen} onToggle={onFiltersToggle} />
      </div>
      <AnimatePresence>{filtersOpen && <FilterPanel {...filters} />}</AnimatePresence>
    </motion.div>
  );
}
