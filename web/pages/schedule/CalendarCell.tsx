import { motion } from "../../ui/motion/elements";
import { CELL_POP_IN, mergeClasses, withDelay } from "../../ui";
import { platformBadgeClasses, type Lot, type StorePlatform } from "../../domain";
import type { CalendarCell as Cell } from "./monthGrid";

const SHOWN_CHIPS = 2;

export interface CalendarCellProps {
  cell: Cell;
  /** Place in the grid, blanks included; staggers the entrance. */
  position: number;
  isToday: boolean;
  lots: readonly Lot<StorePlatform>[];
}

export function CalendarCell({ cell, position, isToday, lots }: CalendarCellProps) {
  const isDay = cell !== null;
  return (
    <motion.div
      {...withDelay(CELL_POP_IN, 0.01 * position)}
      className={mergeClasses(
        "min-h-[80px] p-2 rounded-lg border transition-colors relative",
        isDay ? "border-border hover:border-border-light" : "border-transparent",
        isToday && "border-nv-yellow bg-nv-yellow/10",
        isDay && !isToday && lots.length > 0 && "border-success/50 bg-success/5",
      )}
    >
      {isDay && (
        <>
          <div className={mergeClasses("text-sm font-medium", isToday ? "text-nv-yellow" : "text-text-secondary")}>
            {cell}
          </div>
          {lots.length > 0 && (
            <div className="mt-1 space-y-1">
              {lots.slice(0, SHOWN_CHIPS).map((lot) => (
                <div
                  key={lot.id}
                  title={lot.title}
                  className={mergeClasses("text-xs px-1 py-0.5 rounded truncate", platformBadgeClasses(lot.platform), "text-white")}
                >
                  {lot.title}
                </div>
              ))}
              {lots.length > SHOWN_CHIPS && (
                <div className="text-xs text-text-muted">+{lots.length - SHOWN_CHIPS} more</div>
              )}
            </div>
          )}
        </>
      )}
    </motion.div>
  );
}
