import { useState } from "react";

export interface LotSelection {
  /** The picked lots' ids, kept across filters and searches. */
  selected: ReadonlySet<string>;
  toggle: (id: string) => void;
  /** Adds these to the selection. */
  add: (ids: readonly string[]) => void;
  /** Takes a lot out, e.g. once it is deleted. */
  remove: (id: string) => void;
  clear: () => void;
}

export function useLotSelection(): LotSelection {
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  const change = (edit: (ids: Set<string>) => void) =>
    setSelected((before) => {
      const ids = new Set(before);
      edit(ids);
      return ids;
    });
  return {
    selected,
    toggle: (id) => change((ids) => (ids.has(id) ? ids.delete(id) : ids.add(id))),
    add: (added) => change((ids) => added.forEach((id) => ids.add(id))),
    remove: (id) => change((ids) => ids.delete(id)),
    clear: () => setSelected(new Set()),
  };
}
