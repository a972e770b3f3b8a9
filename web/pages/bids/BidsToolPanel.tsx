import { motion } from "../../frame/motion/elements";
import { AnimatePresence } from "motion/react";
import {
  Button,
  FADE_IN,
  FilterSelect,
  PANEL_COLLAPSE,
  PLATFORM_LABELS,
  PLATFORM_ORDER,
  mergeClasses,
  type FilterChoice,
  type Platform,
} from "../../frame";
import { ChevronDown, Funnel, Search } from "../../frame/icons";
import { ViewModeSwitch, type BidsViewMode } from "./ViewModeSwitch";

export interface BidsToolPanelProps {
  search: string;
  onSearchChange: (search: string) => void;
  platform: FilterChoice<Platform>;
  onPlatformChange: (platform: FilterChoice<Platform>) => void;
  filtersOpen: boolean;
  onToggleFilters: () => void;
  viewMode: BidsViewMode;
  onViewModeChange: (mode: BidsViewMode) => void;
}

export function BidsToolPanel(props: BidsToolPanelProps) {
  return (
    <motion.div {...FADE_IN} className="bg-bg-card border border-border rounded-xl p-4 mb-6">
      <div className="flex flex-col md:flex-row gap-4">
        <div className="relative flex-1">
          <Search className="absolute left-3 top-1/2 -translate-y-1/2 h-5 w-5 text-text-muted" />
          <input
            type="text"
            value={props.search}
            onChange={(event) => props.onSearchChange(event.target.value)}
            placeholder="Search bids by bidder or lot..."
            className="w-full bg-bg-tertiary border border-border rounded-lg pl-10 pr-4 py-2 text-text-primary focus:outline-none focus:border-nv-yellow"
          />
        </div>
        <div className="flex gap-2">
          <Button
            variant={props.filtersOpen ? "primary" : "secondary"}
            onClick={props.onToggleFilters}
            aria-expanded={props.filtersOpen}
          >
            <Funnel className="h-5 w-5" />
            Filters
            <ChevronDown className={mergeClasses("h-4 w-4 transition-transform", props.filtersOpen && "rotate-180")} />
          </Button>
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
                order={PLATFORM_ORDER}
                labels={PLATFORM_LABELS}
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
