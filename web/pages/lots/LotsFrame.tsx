import type { ReactNode } from "react";
import { motion } from "../../ui/motion/elements";
import { Button, HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { Plus } from "../../ui/icons";
import type { StorePlatform } from "../../domain";
import { LotToolPanel, type LotToolPanelProps } from "./LotToolPanel";

export interface LotsFrameProps<P extends StorePlatform> {
  onCreate: () => void;
  toolPanel: LotToolPanelProps<P>;
  children?: ReactNode;
}

/** The header with its "Create Lot" button and the tool panel, above the page's lots. */
export function LotsFrame<P extends StorePlatform>({ onCreate, toolPanel, children }: LotsFrameProps<P>) {
  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)">
      <motion.div {...HEADER_ENTRANCE} className="flex items-center justify-between mb-8">
        <div>
          <h1 className="text-3xl font-bold text-text-primary">Auction Lots</h1>
          <p className="text-text-secondary mt-1">Manage your auction lots across all platforms</p>
        </div>
        <Button variant="primary" size="lg" onClick={onCreate}>
          <Plus className="h-5 w-5" />
          Create Lot
        </Button>
      </motion.div>

      <LotToolPanel {...toolPanel} />

      {children}
    </SpotlightSurface>
  );
}
