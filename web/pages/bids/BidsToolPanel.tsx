import { motion } from "../../ui/motion/elements";
import { AnimatePresence } from "motion/react-sync";
import { FADE_IN, FiltersButton, FilterSelect, PANEL_COLLAPSE, SearchField } from "../../ui";
import { STORE_PLATFORM_LABELS, type FilterChoice, type StorePlatform } from "../../domain";
import { ViewModeSwitch, type BidsViewMode } from "./ViewModeSwitch";

export interface BidsToolPanelProps<P extends StorePlatform> {
  search: string;
  onSearchChange: (search: string) => void;
  platform: FilterChoice<P>;
  /** The platforms the mode knows, in its order. */
  platformOrder: readonly P[];
  onPlatformChange: (platform: FilterChoice<P>) => void;
  filtersOpen: boolean;
  onToggleFilters: () => void;
  viewMode: BidsViewMode;
  onViewModeChange: (mode: BidsViewMode) => void;
}

export function BidsToolPanel<P extends StorePlatform>(props: BidsToolPanelProps<P>) {
  return (
    <motion.div {...FADE_IN} className="bg-bg-card border border-border rounded-xl p-4 mb-6">
      <div className="flex flex-col md:flex-row gap-4">
        <SearchField value={props.search} onChange={props.onSearchChange} placeholder="Search bids by bidder or lot..." />
        <div className="flex gap-2">
          <FiltersButton open={props.filtersOpen} onToggle={props.onToggleFilters} />
          <ViewModeSwitch mode={props.viewMode} onChange={props.onViewModeChange} />
        </div>
      </div>
      <AnimatePresence>
        {props.filtersOpen && (
          <motion.div {...PANEL_COLLAPSE} className="overflow-hidden">
            <div className="grid grid-cols-2 md:grid-cols-4 gap-4 pt-4 mt-4 border-t border-border">
              <FilterSelect
                label="Platform"
                allLabel="All Platforms"
                order={props.platformOrder}
                labels={STORE_PLATFORM_LABELS}
                value={props.platform}
                onChange={props.onPlatformChange}
              />
            </div>
          </motion.div>
        )}
      </AnimatePresence>
    </motion.div>
  );
}
