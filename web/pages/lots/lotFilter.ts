import { ALL, type FilterChoice, type Lot, type LotStatus, type Platform } from "../../domain";

export interface LotFilters {
  /** Matched as typed (not trimmed), ignoring case, in the title and lot number. */
  search: string;
  status: FilterChoice<LotStatus>;
  platform: FilterChoice<Platform>;
}

export function lotMatches(lot: Lot, { search, status, platform }: LotFilters): boolean {
  const needle = search.toLowerCase();
  const textMatch = lot.title.toLowerCase().includes(needle) || lot.lotId.toLowerCase().includes(needle);
  return textMatch && (status === ALL || lot.status === status) && (platform === ALL || lot.platform === platform);
}

/** The lots to show, in the order given; never sorted. */
export function filterLots(lots: readonly Lot[], filters: LotFilters): Lot[] {
  return lots.filter((lot) => lotMatches(lot, filters));
}
