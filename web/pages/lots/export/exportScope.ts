// What an export takes when the user presses its button, in words.

const lots = (count: number) => `${count} ${count === 1 ? "lot" : "lots"}`;

export interface ExportScopeInput {
  selected: number;
  /** A filter or search narrows the list. */
  filtered: boolean;
  /** The lots the list holds so far, and whether the server has more. */
  loaded: number;
  hasMore: boolean;
}

/** The selected lots when there are any, else every lot of the list's filter; null when that is none. */
export function exportScope({ selected, filtered, loaded, hasMore }: ExportScopeInput): string | null {
  if (selected > 0) return `The export takes the ${lots(selected)} selected.`;
  if (loaded === 0 && !hasMore) return null;
  if (filtered) return hasMore ? "Nothing selected: the export takes every lot of this filter." : `Nothing selected: the export takes the ${lots(loaded)} of this filter.`;
  return hasMore ? "Nothing selected: the export takes every lot." : `Nothing selected: the export takes ${loaded === 1 ? "the" : "all"} ${lots(loaded)}.`;
}
