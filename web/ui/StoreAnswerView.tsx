import type { ReactNode } from "react";
import { Button } from "./controls/Button";
import { FailureNotice } from "./primitives/FailureNotice";
import { LoadingState } from "./primitives/LoadingState";

/** What a page holds of a load from the store; the data layer's answer hooks give it. */
export interface ShownAnswer<T> {
  /** The latest answer, kept while a later load fails. */
  value: T | null;
  /** True until the first load settles. */
  loading: boolean;
  /** Why the latest load failed. */
  failure: { message: string } | null;
  reload: () => void;
}

export interface StoreAnswerViewProps<T> {
  answer: ShownAnswer<T>;
  /** Beside the spinner until the first answer, e.g. "Loading lots…". */
  loadingText: string;
  /**
   * Why the page's last action failed (a status change, ...). It is newer
   * news than a failed load, so it takes the notice's place, with Dismiss
   * instead of Try again.
   */
  actionFailure?: string | null;
  onDismissAction?: () => void;
  /** Stands in place of the children while `when` finds the answer empty. */
  empty?: { when: (value: T) => boolean; state: ReactNode };
  /** The page itself, given the answer. */
  children: (value: T) => ReactNode;
}

/**
 * The states every store page shares: a spinner until the first answer, a
 * failure notice that leaves the last answer on screen, the page's empty
 * state, and otherwise the page.
 */
export function StoreAnswerView<T>({
  answer,
  loadingText,
  actionFailure = null,
  onDismissAction,
  empty,
  children,
}: StoreAnswerViewProps<T>) {
  const { value, loading, failure, reload } = answer;
  const notice = actionFailure ?? failure?.message;
  return (
    <>
      {notice && (
        <FailureNotice message={notice} className="mb-6">
          {actionFailure ? (
            <Button variant="ghost" size="sm" onClick={onDismissAction}>
              Dismiss
            </Button>
          ) : (
            <Button variant="secondary" size="sm" onClick={reload}>
              Try again
            </Button>
          )}
        </FailureNotice>
      )}
      {value !== null ? (empty?.when(value) ? empty.state : children(value)) : loading && <LoadingState text={loadingText} />}
    </>
  );
}
