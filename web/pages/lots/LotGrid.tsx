import { AnimatePresence } from "motion/react-sync";
import { LotCard, type CardLot, type LotCardPhotos } from "./LotCard";
import type { LotAction } from "./lotMenu";

/** Which lots are picked for an export, by id, and how a card's checkbox changes that. */
export interface LotGridSelection<L extends CardLot> {
  selected: ReadonlySet<string>;
  onToggle: (lot: L) => void;
}

export interface LotGridProps<L extends CardLot> {
  lots: readonly L[];
  onAction: (action: LotAction, lot: L) => void;
  /** Store mode: every card shows its cover and takes dropped photos. */
  photos?: LotCardPhotos<L>;
  /** Store mode: every card has a checkbox. */
  selection?: LotGridSelection<L>;
}

/** The shown lots as cards; a card the filters remove goes at once. */
export function LotGrid<L extends CardLot>({ lots, onAction, photos, selection }: LotGridProps<L>) {
  return (
    <div className="grid grid-cols-1 md:grid-cols-2 lg:grid-cols-3 gap-4">
      <AnimatePresence mode="popLayout">
        {lots.map((lot) => (
          <LotCard
            key={lot.id}
            lot={lot}
            onAction={onAction}
            photos={photos}
            selection={selection && { selected: selection.selected.has(String(lot.id)), onToggle: () => selection.onToggle(lot) }}
          />
        ))}
      </AnimatePresence>
    </div>
  );
}
