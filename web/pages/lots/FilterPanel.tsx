import { motion } from "../../ui/motion/elements";
import { FilterSelect, PANEL_COLLAPSE } from "../../ui";
import {
  STATUS_LABELS,
  STATUS_ORDER,
  STORE_PLATFORM_LABELS,
  type FilterChoice,
  type LotStatus,
  type StorePlatform,
} from "../../domain";

export interface FilterPanelProps<P extends StorePlatform> {
  status: FilterChoice<LotStatus>;
  platform: FilterChoice<P>;
  /** The platforms the mode knows, in its order. */
  platformOrder: readonly P[];
  onStatusChange: (status: FilterChoice<LotStatus>) => void;
  onPlatformChange: (platform: FilterChoice<P>) => void;
}

/** The status and platform drop-downs; grows open and shrinks closed, clipping meanwhile. */
export function FilterPanel<P extends StorePlatform>({ status, platform, platformOrder, onStatusChange, onPlatformChange }: FilterPanelProps<P>) {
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
          order={platformOrder}
          labels={STORE_PLATFORM_LABELS}
          value={platform}
          onChange={onPlatformChange}
        />
      </div>
    </motion.div>
  );
}
