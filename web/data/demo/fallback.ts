import type { AuctionStats } from "../../domain";

// Held data and samples are never mixed: either the answer or the samples.

/** The held list when it has at least one element, else the samples. */
export function listOrSamples<T>(held: readonly T[] | null | undefined, samples: readonly T[]): readonly T[] {
  return Array.isArray(held) && held.length > 0 ? held : samples;
}

/** The held statistics when there are any, else the samples. */
export function statsOrSamples(held: AuctionStats | null | undefined, samples: AuctionStats): AuctionStats {
  return held ?? samples;
}
