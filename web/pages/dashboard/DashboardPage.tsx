import type { ReactNode } from "react";
import { motion } from "../../ui/motion/elements";
import { HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { useInStoreMode } from "../../data";
import { DemoDashboard } from "./DemoDashboard";
import { StoreDashboard } from "./StoreDashboard";

/** The start screen: the state of the business at a glance. Read-only. */
export function DashboardPage() {
  return <DashboardFrame>{useInStoreMode() ? <StoreDashboard /> : <DemoDashboard />}</DashboardFrame>;
}

function DashboardFrame({ children }: { children: ReactNode }) {
  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.1)">
      <div className="relative z-10">
        <motion.div {...HEADER_ENTRANCE} className="mb-8">
          <h1 className="text-3xl font-bold text-text-primary">Dashboard</h1>
          <p className="text-text-secondary mt-1">Auction lot management and bidding overview</p>
        </motion.div>
        {children}
      </div>
    </SpotlightSurface>
  );
}
