import { PLATFORM_ORDER } from "../../domain";
import { listOrSamples, useBidList } from "../../data/demo";
import { BidsView } from "./BidsView";
import { buildSampleBids } from "./sampleBids";

/** The samples until the backend yields bids. */
export function DemoBids() {
  const { bids, loading } = useBidList();
  // Rebuilt at every render so the sample times stay relative to now.
  const SAMPLE_BIDS = buildSampleBids(Date.now());
  return <BidsView source={listOrSamples(bids, SAMPLE_BIDS)} platformOrder={PLATFORM_ORDER} loading={loading} />;
}
