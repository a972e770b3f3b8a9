import type { StoreOutcome } from "./storeOutcome";

/** One page of a list answer and the path of the page after it, if the server named one. */
export interface ListPage<T> {
  items: T[];
  next: string | null;
}

export interface Identified {
  id: string | number;
}

/**
 * `held` followed by the items of `more` it does not hold yet. Pages are cut
 * by offset, so a record added or removed between two loads shifts the
 * next page and can repeat one already shown.
 */
export function appendNew<T extends Identified>(held: readonly T[], more: readonly T[]): T[] {
  const ids = new Set(held.map((item) => String(item.id)));
  const fresh = more.filter((item) => {
    const id = String(item.id);
    if (ids.has(id)) return false;
    ids.add(id);
    return true;
  });
  return [...held, ...fresh];
}

/**
 * The whole list from `firstPath` on, following each page's next link until
 * there is none. A link already followed ends the walk, so a server that
 * points back cannot keep the page loading forever. Any failed page fails all.
 */
export async function loadWholeList<T extends Identified>(
  loadPage: (path: string) => Promise<StoreOutcome<ListPage<T>>>,
  firstPath: string,
): Promise<StoreOutcome<T[]>> {
  const followed = new Set<string>();
  let items: T[] = [];
  let path: string | null = firstPath;
  while (path !== null && !followed.has(path)) {
    followed.add(path);
    const outcome = await loadPage(path);
    if (!outcome.ok) return outcome;
    items = appendNew(items, outcome.value.items);
    path = outcome.value.next;
  }
  return { ok: true, value: items };
}
