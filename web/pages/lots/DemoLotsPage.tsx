import { useState } from "react";
import { AnimatePresence } from "motion/react-sync";
import { EmptyState } from "../../ui";
import { PLATFORM_ORDER, type Lot } from "../../domain";
import { listOrSamples, useLotList } from "../../data/demo";
import { Gavel } from "../../ui/icons";
import { CreateLotModal } from "./CreateLotModal";
import { filterLots } from "./lotFilter";
import { LotGrid } from "./LotGrid";
import type { LotAction } from "./lotMenu";
import { LotsFrame } from "./LotsFrame";
import { buildSampleLots } from "./sampleLots";
import { useLotFilters } from "./useLotFilters";

// The demo only reports actions: no request, no navigation, no change.
function logAction(action: LotAction, lot: Lot) {
  console.log(`Action: ${action}`, lot);
}

/** The samples until the backend yields lots; a created lot is sent and the form closes at once. */
export function DemoLotsPage() {
  const { filters, toolPanel } = useLotFilters(PLATFORM_ORDER);
  const [createOpen, setCreateOpen] = useState(false);
  const { lots, loading, createLot } = useLotList(filters.status, filters.platform);

  // Rebuilt at every render so the samples' times follow the clock.
  const SAMPLE_LOTS = buildSampleLots(new Date());
  const shown = filterLots(listOrSamples(lots, SAMPLE_LOTS), filters);

  return (
    <LotsFrame onCreate={() => setCreateOpen(true)} toolPanel={toolPanel}>
      <LotGrid lots={shown} onAction={logAction} />

      {!loading && shown.length === 0 && <EmptyState icon={Gavel} title="No lots found" />}

      {/* Closing removes the form at once: its modal's exit motion does not play. */}
      <AnimatePresence>
        {createOpen && (
          <CreateLotModal isOpen={createOpen} onClose={() => setCreateOpen(false)} onSubmit={(request) => void createLot(request)} />
        )}
      </AnimatePresence>
    </LotsFrame>
  );
}
