import { FailureNotice } from "../primitives/FailureNotice";
import { Button } from "./Button";

export interface LoadMoreProps {
  onLoadMore: () => void;
  loading: boolean;
  /** Why the last try failed; the button stays to try again. */
  failure?: string | null;
}

/** Under a paged list while the server has more: fetches the next page on request. */
export function LoadMore({ onLoadMore, loading, failure }: LoadMoreProps) {
  return (
    <div className="mt-6 flex flex-col items-center gap-3">
      {failure && <FailureNotice message={failure} className="w-full" />}
      <Button variant="secondary" onClick={onLoadMore} loading={loading}>
        Load more
      </Button>
    </div>
  );
}
