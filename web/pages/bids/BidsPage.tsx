import type { ReactNode } from "react";
import { motion } from "../../ui/motion/elements";
import { HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { useInStoreMode } from "../../data";
import { DemoBids } from "./DemoBids";
import { StoreBids } from "./StoreBids";

/** The bids on the user's lots: read-only, searchable, as a table or as cards. */
export function BidsPage() {
  return <BidsFrame>{useInStoreMode() ? <StoreBids /> : <DemoBids />}</BidsFrame>;
}

function BidsFrame({ children }: { children: ReactNode }) {
  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)">
      <motion.div {...HEADER_ENTRANCE} className="mb-8">
        <h1 className="text-3xl font-bold text-text-primary">Bids</h1>
        <p className="text-text-secondary mt-1">Track and manage bidding activity across all platforms</p>
      </motion.div>
      {children}
    </SpotlightSurface>
  );
}
