import { useCallback, useEffect, useRef, useState, type DependencyList, type Dispatch, type SetStateAction } from "react";
import { appendNew, type Identified, type ListPage } from "./listPage";
import type { StoreFailure, StoreOutcome } from "./storeOutcome";

export interface PagedStoreAnswer<T> {
  /** The pages loaded so far, in order; kept on screen when a later load fails. */
  value: T[] | null;
  setValue: Dispatch<SetStateAction<T[] | null>>;
  /** True until the first load settles. */
  loading: boolean;
  /** Why the latest first-page load failed; null once one succeeds. */
  failure: StoreFailure | null;
  /** Loads the first page again with the same arguments. */
  reload: () => void;
  /** Whether the server named a page after the last one loaded. */
  hasMore: boolean;
  loadingMore: boolean;
  /** Why the latest "load more" failed; cleared by the next try. */
  moreFailure: StoreFailure | null;
  /** Appends the next page, leaving out records already shown. */
  loadMore: () => void;
}

/**
 * A list loaded a page at a time: the first page when the page is shown and
 * whenever `trigger` changes, later pages on request. Only answers for the
 * latest first load count: a page that arrives after the filters changed,
 * after a reload or after the page has gone is dropped.
 */
export function usePagedStoreAnswer<T extends Identified>(
  loadFirst: () => Promise<StoreOutcome<ListPage<T>>>,
  loadNext: (path: string) => Promise<StoreOutcome<ListPage<T>>>,
  trigger: DependencyList,
): PagedStoreAnswer<T> {
  const [value, setValue] = useState<T[] | null>(null);
  const [next, setNext] = useState<string | null>(null);
  const [loading, setLoading] = useState(true);
  const [failure, setFailure] = useState<StoreFailure | null>(null);
  const [loadingMore, setLoadingMore] = useState(false);
  const [moreFailure, setMoreFailure] = useState<StoreFailure | null>(null);
  const [attempt, setAttempt] = useState(0);
  // Counts first loads; a page answer belongs to the round it was asked in.
  const round = useRef(0);

  useEffect(() => {
    const mine = ++round.current;
    setLoadingMore(false);
    setMoreFailure(null);
    void loadFirst().then((outcome) => {
      if (round.current !== mine) return;
      if (outcome.ok) {
        setValue(outcome.value.items);
        setNext(outcome.value.next);
        setFailure(null);
      } else {
        setFailure(outcome.failure);
      }
      setLoading(false);
    });
    return () => {
      round.current++;
    };
    // The trigger and the reload count alone decide when to load again.
  }, [...trigger, attempt]);

  const loadMore = useCallback(() => {
    if (next === null || loadingMore) return;
    const mine = round.current;
    setLoadingMore(true);
    setMoreFailure(null);
    void loadNext(next).then((outcome) => {
      if (round.current !== mine) return;
      setLoadingMore(false);
      if (outcome.ok) {
        setValue((held) => appendNew(held ?? [], outcome.value.items));
        setNext(outcome.value.next);
      } else {
        setMoreFailure(outcome.failure);
      }
    });
  }, [next, loadingMore, loadNext]);

  const reload = useCallback(() => setAttempt((count) => count + 1), []);
  return { value, setValue, loading, failure, reload, hasMore: next !== null, loadingMore, moreFailure, loadMore };
}
