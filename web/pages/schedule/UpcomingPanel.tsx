import { motion } from "../../ui/motion/elements";
import { Card, SLIDE_IN_FROM_RIGHT } from "../../ui";
import type { ReactNode } from "react";
import type { Lot, StorePlatform } from "../../domain";
import { Calendar, Gavel } from "../../ui/icons";
import { ScheduledLotCard } from "./ScheduledLotCard";

export interface UpcomingPanelProps {
  lots: readonly Lot<StorePlatform>[];
  /** A next step under the note that nothing is coming up. */
  emptyAction?: ReactNode;
  onStart?: (lot: Lot<StorePlatform>) => void;
}

export function UpcomingPanel({ lots, emptyAction, onStart }: UpcomingPanelProps) {
  return (
    <motion.div {...SLIDE_IN_FROM_RIGHT}>
      <Card className="p-6">
        <div className="flex items-center gap-2 mb-4">
          <Calendar className="h-5 w-5 text-nv-yellow" />
          <h2 className="text-lg font-semibold text-text-primary">Upcoming</h2>
        </div>
        {lots.length > 0 ? (
          <div className="space-y-3">
            {lots.map((lot) => (
              <ScheduledLotCard key={lot.id} lot={lot} onStart={onStart} />
            ))}
          </div>
        ) : (
          <div className="text-center py-8">
            <Gavel className="h-12 w-12 text-text-muted mx-auto mb-3" />
            <p className="text-text-secondary text-sm">No upcoming auctions scheduled</p>
            {emptyAction}
          </div>
        )}
      </Card>
    </motion.div>
  );
}
