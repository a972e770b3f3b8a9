import { AnimatePresence } from "motion/react-sync";
import type { Lot } from "../../domain";
import { LotCard, type LotCardPhotos } from "./LotCard";
import type { LotAction } from "./lotMenu";

export interface LotGridProps {
  lots: readonly Lot[];
  onAction: (action: LotAction, lot: Lot) => void;
  /** Store mode: every card shows its cover and takes dropped photos. */
  photos?: LotCardPhotos;
}

/** The shown lots as cards; a card the filters remove goes at once. */
export function LotGrid({ lots, onAction, photos }: LotGridProps) {
  return (
    <div className="grid grid-cols-1 md:grid-cols-2 lg:grid-cols-3 gap-4">
      <AnimatePresence mode="popLayout">
        {lots.map((lot) => (
          <LotCard key={lot.id} lot={lot} onAction={onAction} photos={photos} />
        ))}
      </AnimatePresence>
    </div>
  );
}
