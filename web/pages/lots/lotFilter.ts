import { ALL, type FilterChoice, type Lot, type LotStatus, type StorePlatform } from "../../domain";

/** `P` is the platforms of the mode: the demo's, or a store's. */
export interface LotFilters<P extends StorePlatform = StorePlatform> {
  /** Matched as typed (not trimmed), ignoring case, in the title and lot number. */
  search: string;
  status: FilterChoice<LotStatus>;
  platform: FilterChoice<P>;
}

export function lotMatches(lot: Lot<StorePlatform>, { search, status, platform }: LotFilters): boolean {
  const needle = search.toLowerCase();
  const textMatch = lot.title.toLowerCase().includes(needle) || lot.lotId.toLowerCase().includes(needle);
  return textMatch && (status === ALL || lot.status === status) && (platform === ALL || lot.platform === platform);
}

/** The lots to show, in the order given; never sorted. */
export function filterLots<L extends Lot<StorePlatform>>(lots: readonly L[], filters: LotFilters): L[] {
  return lots.filter((lot) => lotMatches(lot, filters));
}
