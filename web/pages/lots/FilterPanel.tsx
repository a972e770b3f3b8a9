import { motion } from "../../ui/motion/elements";
import { FilterSelect, PANEL_COLLAPSE } from "../../ui";
import {
  PLATFORM_LABELS,
  PLATFORM_ORDER,
  STATUS_LABELS,
  STATUS_ORDER,
  type FilterChoice,
  type LotStatus,
  type Platform,
} from "../../domain";

export interface FilterPanelProps {
  status: FilterChoice<LotStatus>;
  platform: FilterChoice<Platform>;
  onStatusChange: (status: FilterChoice<LotStatus>) => void;
  onPlatformChange: (platform: FilterChoice<Platform>) => void;
}

/** The status and platform drop-downs; grows open and shrinks closed, clipping meanwhile. */
export function FilterPanel({ status, platform, onStatusChange, onPlatformChange }: FilterPanelProps) {
  return (
    <motion.div {...PANEL_COLLAPSE} className="overflow-hidden">
      <div className="grid grid-cols-2 md:grid-cols-4 gap-4 pt-4 mt-4 border-t border-border">
        <FilterSelect
          label="Status"
          allLabel="All Statuses"
          order={STATUS_ORDER}
          labels={STATUS_LABELS}
          value={status}
          onChange={onStatusChange}
        />
        <FilterSelect
          label="Platform"
          allLabel="All Platforms"
          order={PLATFORM_ORDER}
          labels={PLATFORM_LABELS}
          value={platform}
          onChange={onPlatformChange}
        />
      </div>
    </motion.div>
  );
}
