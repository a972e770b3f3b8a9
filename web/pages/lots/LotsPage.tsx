import { useState } from "react";
import { motion } from "../../ui/motion/elements";
import { AnimatePresence } from "motion/react-sync";
import { Button, EmptyState, HEADER_ENTRANCE, SpotlightSurface } from "../../ui";
import { ALL, type FilterChoice, type Lot, type LotStatus, type Platform } from "../../domain";
import { listOrSamples, useLotList } from "../../data";
import { Gavel, Plus } from "../../ui/icons";
import { CreateLotModal } from "./CreateLotModal";
import { LotCard } from "./LotCard";
import { filterLots } from "./lotFilter";
import type { LotAction } from "./lotMenu";
import { LotToolPanel } from "./LotToolPanel";
import { buildSampleLots } from "./sampleLots";

// Actions are only reported for now: no request, no navigation, no change.
function logAction(action: LotAction, lot: Lot) {
  console.log(`Action: ${action}`, lot);
}

/**
 * The lots on every platform as a grid of cards, narrowed by search text,
 * status and platform, with the form that creates a new lot.
 */
export function LotsPage() {
  const [search, setSearch] = useState("");
  const [status, setStatus] = useState<FilterChoice<LotStatus>>(ALL);
  const [platform, setPlatform] = useState<FilterChoice<Platform>>(ALL);
  const [filtersOpen, setFiltersOpen] = useState(false);
  const [createOpen, setCreateOpen] = useState(false);
  const { lots, loading, createLot } = useLotList(status, platform);

  // Rebuilt at every render so the samples' times follow the clock.
  const SAMPLE_LOTS = buildSampleLots(new Date());
  const shown = filterLots(listOrSamples(lots, SAMPLE_LOTS), { search, status, platform });

  return (
    <SpotlightSurface className="relative min-h-full" spotlightColor="rgba(241, 196, 15, 0.08)">
      <motion.div {...HEADER_ENTRANCE} className="flex items-center justify-between mb-8">
        <div>
          <h1 className="text-3xl font-bold text-text-primary">Auction Lots</h1>
          <p className="text-text-secondary mt-1">Manage your auction lots across all platforms</p>
        </div>
        <Button variant="primary" size="lg" onClick={() => setCreateOpen(true)}>
          <Plus className="h-5 w-5" />
          Create Lot
        </Button>
      </motion.div>

      <LotToolPanel
        search={search}
        onSearchChange={setSearch}
        filtersOpen={filtersOpen}
        onFiltersToggle={() => setFiltersOpen((wasOpen) => !wasOpen)}
        status={status}
        platform={platform}
        onStatusChange={setStatus}
        onPlatformChange={setPlatform}
      />

      <div className="grid grid-cols-1 md:grid-cols-2 lg:grid-cols-3 gap-4">
        <AnimatePresence mode="popLayout">
          {shown.map((lot) => (
            <LotCard key={lot.id} lot={lot} onAction={logAction} />
          ))}
        </AnimatePresence>
      </div>

      {!loading && shown.length === 0 && <EmptyState icon={Gavel} title="No lots found" />}

      {/* Closing removes the form at once: its modal's exit motion does not play. */}
      <AnimatePresence>
        {createOpen && (
          <CreateLotModal isOpen={createOpen} onClose={() => setCreateOpen(false)} onSubmit={(request) => void createLot(request)} />
        )}
      </AnimatePresence>
    </SpotlightSurface>
  );
}
