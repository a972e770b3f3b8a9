import { ButtonLink, EmptyState, LoadMore, StoreAnswerView } from "../../ui";
import { STORE_PLATFORM_ORDER } from "../../domain";
import { useStoreBids } from "../../data/store";
import { DollarSign, Gavel } from "../../ui/icons";
import { BidsView } from "./BidsView";

/** The store's bids a page at a time; with none yet, the way to where bids are recorded. */
export function StoreBids() {
  const answer = useStoreBids();
  const { hasMore, loadingMore, moreFailure, loadMore } = answer;
  return (
    <StoreAnswerView answer={answer} loadingText="Loading bids…">
      {(bids) => (
        <>
          <BidsView
            source={bids}
            platformOrder={STORE_PLATFORM_ORDER}
            loading={false}
            summaryNote={hasMore ? `Figures over the ${bids.length} latest bids loaded; Load more for older ones.` : undefined}
            noBids={
              <EmptyState icon={DollarSign} title="No bids yet" line="Bids appear here once they are recorded on a live lot.">
                <ButtonLink to="/lots">
                  <Gavel className="h-5 w-5" />
                  Go to Auction Lots
                </ButtonLink>
              </EmptyState>
            }
          />
          {hasMore && <LoadMore onLoadMore={loadMore} loading={loadingMore} failure={moreFailure?.message} />}
        </>
      )}
    </StoreAnswerView>
  );
}
