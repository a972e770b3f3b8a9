import { motion } from "../../frame/motion/elements";
import {
  PANEL_COLLAPSE,
  PLATFORM_LABELS,
  PLATFORM_ORDER,
  STATUS_LABELS,
  STATUS_ORDER,
  type FilterChoice,
  type LotStatus,
  type Platform,
} from "../../frame";

const SELECT =
  "w-full bg-bg-tertiary border border-border rounded-lg px-3 py-2 text-text-primary text-sm focus:outline-none focus:border-nv-yellow";
const LABEL = "block text-text-muted text-xs mb-1";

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
        <div>
          <label htmlFor="status-filter" className={LABEL}>
            Status
          </label>
          <select
            id="status-filter"
            value={status}
            onChange={(event) => onStatusChange(event.target.value as FilterChoice<LotStatus>)}
            className={SELECT}
          >
            <option value="ALL">All Statuses</option>
            {STATUS_ORDER.map((value) => (
              <option key={value} value={value}>
                {STATUS_LABELS[value]}
              </option>
            ))}
          </select>
        </div>
        <div>
          <label htmlFor="platform-filter" className={LABEL}>
            Platform
          </label>
          <select
            id="platform-filter"
            value={platform}
            onChange={(event) => onPlatformChange(event.target.value as FilterChoice<Platform>)}
            className={SELECT}
          >
            <option value="ALL">All Platforms</option>
            {PLATFORM_ORDER.map((value) => (
              <option key={value} value={value}>
                {PLATFORM_LABELS[value]}
              </option>
            ))}
          </select>
        </div>
      </div>
    </motion.div>
  );
}
