// Statistics, the kept aggregates against a naive recount, and many threads
// writing at once, through the Store interface.

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "domain/rules.hpp"
#include "store_checks.hpp"
#include "store_contract.hpp"
#include "test_support.hpp"

namespace gavelry::testing {
namespace {

using namespace domain;

constexpr TimeMs kT0 = 1'797'292'800'000;
constexpr TimeMs kDayMs = 86'400'000;
constexpr const char* kDay = "20261215";

// The test relies on starting with nothing stored. A store without lots or bids has to answer with
// a result, not an error, and that result must equal a value-initialized Stats, whatever window is
// asked for.
TEST_P(StoreContract, StatsOfAnEmptyStoreAreZero) {
  const Stats stats = must(store().stats({kT0, kT0 + kDayMs}));
  EXPECT_TRUE(stats == Stats{});
}

// One scenario feeds every figure, so a change to any step below shifts several expected numbers.
// The window includes its start and excludes its end, which is why the lots and bids dated exactly
// kT0 + kDayMs count in the totals but not for today.
TEST_P(StoreContract, StatsCountTodayTotalsAndTheFiveNewest) {
  const DayWindow today{kT0, kT0 + kDayMs};
  // Seven lots: two yesterday, four today (one at the very start), one
  // tomorrow-dated at the window's end (not today).
  const TimeMs created[] = {kT0 - 5, kT0 - 1, kT0, kT0 + 100, kT0 + 200, kT0 + 300, kT0 + kDayMs};
  std::vector<Lot> lots;
  for (std::size_t i = 0; i < std::size(created); ++i) {
    // Even indexes 0, 2, 4 and 6 become Hibid and odd ones 1, 3 and 5 become Other, which gives
    // the 4 and 3 expected per platform.
    const Platform platform = i % 2 == 0 ? Platform::Hibid : Platform::Other;
    // The returned records are kept for their ids. Their other fields stay as they were at
    // creation, so later checks read the lot from the store again.
    lots.push_back(must(store().create_lot(new_lot("L" + std::to_string(i), platform, 100), created[i], kDay)));
  }
  // Lots 0..3 go live; 0 and 1 take bids; 0 is sold, 1 ends without a sale,
  // 2 is sold at a given price, 3 stays live.
  for (int i = 0; i < 4; ++i) must(store().change_status(lots[i].id, {LotStatus::Live, {}, {}}, kT0 + 400));
  // These are the bids' own times, set apart from the time of placing, which is kT0 + 500 for all
  // four. Amounts rise 200, 300, 400, 500 as each bid must beat the last, while the dates fall
  // before, inside, inside and at the end of the window.
  const TimeMs bid_times[] = {kT0 - 10, kT0 + 1, kT0 + 2, kT0 + kDayMs};
  Cents amount = 100;
  for (TimeMs at : bid_times) {
    NewBid bid = new_bid("b", amount += 100);
    bid.bid_at = at;
    must(store().place_bid(lots[0].id, bid, kT0 + 500));
  }
  // This bid carries no time of its own, so it counts at the moment it is placed, kT0 + 600, and
  // becomes the third bid of the day.
  must(store().place_bid(lots[1].id, new_bid("c", 150), kT0 + 600));
  // Sold and NoSale are reached through Ended, so the three lots are ended first. Lots 4, 5 and 6
  // are never touched and make up the three drafts.
  for (int i = 0; i < 3; ++i) must(store().change_status(lots[i].id, {LotStatus::Ended, {}, {}}, kT0 + 700));
  must(store().change_status(lots[0].id, {LotStatus::Sold, {}, {}}, kT0 + 800));
  must(store().change_status(lots[1].id, {LotStatus::NoSale, {}, {}}, kT0 + 800));
  must(store().change_status(lots[2].id, {LotStatus::Sold, 12345, "Zed"}, kT0 + 800));

  const Stats stats = must(store().stats(today));
  EXPECT_EQ(stats.lots_created_today, 4);
  EXPECT_EQ(stats.bids_today, 3);  // two dated today, one placed at kT0 + 600
  EXPECT_EQ(stats.total_lots, 7);
  EXPECT_EQ(stats.total_bids, 5);
  EXPECT_EQ(stats.active_lots, 1);
  EXPECT_EQ(stats.total_sold, 2);
  EXPECT_EQ(stats.total_no_sale, 1);
  // Lot 0 was sold without a price, so its highest bid of 500 counts as revenue. Lot 2 had no bids
  // and brings the 12345 given with the sale.
  EXPECT_EQ(stats.total_revenue, 500 + 12345);
  using S = LotStatus;
  EXPECT_EQ(stats.by_status[static_cast<std::size_t>(S::Draft)], 3);
  EXPECT_EQ(stats.by_status[static_cast<std::size_t>(S::Live)], 1);
  EXPECT_EQ(stats.by_status[static_cast<std::size_t>(S::Sold)], 2);
  EXPECT_EQ(stats.by_status[static_cast<std::size_t>(S::NoSale)], 1);
  EXPECT_EQ(stats.by_platform[static_cast<std::size_t>(Platform::Hibid)], 4);
  EXPECT_EQ(stats.by_platform[static_cast<std::size_t>(Platform::Other)], 3);

  std::vector<std::string> recent;
  for (const Lot& lot : stats.recent_lots) recent.push_back(lot.title);
  EXPECT_EQ(recent, (std::vector<std::string>{"L6", "L5", "L4", "L3", "L2"}));
  // Index 3 of the newest-first list is L3, the lot still live. Comparing the whole record shows
  // that the list carries the current state and not the one from creation.
  EXPECT_EQ(stats.recent_lots[3], must(store().get_lot(lots[3].id)));
  std::vector<Cents> recent_amounts;
  for (const Bid& bid : stats.recent_bids) recent_amounts.push_back(bid.amount);
  // Order follows the bids' own times and not the order of placing: 500 is dated at the window's
  // end, 150 at kT0 + 600, then 400 at kT0 + 2, 300 at kT0 + 1 and 200 at kT0 - 10.
  EXPECT_EQ(recent_amounts, (std::vector<Cents>{500, 150, 400, 300, 200}));
  expect_same_stats(stats, recount(store(), today));
}

// A random mix of every kind of write, then the kept figures against a naive
// recount. Refusals are expected (the mix does not aim); failures of any
// other kind are not.
class RandomWrites {
 public:
  // A fixed seed makes the sequence of choices repeatable with the same standard library, so a
  // failing seed can be run again. The store is borrowed and has to outlive this object.
  RandomWrites(store::Store& store, unsigned seed) : store_(store), random_(seed) {}

  void run(int operations) {
    for (int i = 0; i < operations; ++i) {
      // Time moves by zero to three hours per operation, so a run spreads over many days, and two
      // writes can share the same instant.
      now_ += pick(0, 3 * 3'600'000);
      const int roll = pick(0, 99);
      // Out of 100 rolls, 25 create, 15 patch, 25 change a status, 30 bid and 5 delete. While no
      // lot has been created yet, every roll creates, because any_id() would otherwise ask for a
      // number from an empty range.
      if (roll < 25 || ids_.empty()) {
        create();
      } else if (roll < 40) {
        patch();
      } else if (roll < 65) {
        change_status();
      } else if (roll < 95) {
        bid();
      } else {
        // The id stays in ids_ after the delete, so later operations also hit lots that are gone
        // and get NotFound, which check() accepts.
        check(store_.delete_lot(any_id()));
      }
    }
  }

  TimeMs now() const { return now_; }

 private:
  template <class T>
  void check(const Result<T>& result) {
    // A refusal is part of the mix and passes. Any kind outside the three listed is recorded as a
    // test failure, but the run goes on.
    if (result) return;
    const ErrorKind kind = result.error().kind;
    EXPECT_TRUE(kind == ErrorKind::Conflict || kind == ErrorKind::InvalidArgument || kind == ErrorKind::NotFound)
        << to_string(kind) << ": " << result.error().message;
  }

  std::int64_t pick(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
  }
  Platform any_platform() { return kPlatforms[static_cast<std::size_t>(pick(0, kPlatforms.size() - 1))]; }
  LotStatus any_status() { return kStatuses[static_cast<std::size_t>(pick(0, kStatuses.size() - 1))]; }
  RecordId any_id() { return ids_[static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(ids_.size()) - 1))]; }

  // The day of `now_`, counted from kT0's day (wrapping within one month).
  std::string day() const {
    // The remainder keeps the day between 01 and 28. For example, 30 days after kT0 gives 30 % 28
    // = 2, and so "20270103". Indexes below 9 need the leading zero to keep the text eight digits
    // long.
    const auto index = (now_ - kT0) / kDayMs % 28;
    return "202701" + std::string(index < 9 ? "0" : "") + std::to_string(index + 1);
  }

  void create() {
    NewLot lot = new_lot("Lot " + std::to_string(ids_.size()), any_platform(), pick(0, 5000));
    if (pick(0, 2) == 0) lot.scheduled_at = now_ + pick(0, kDayMs);
    if (pick(0, 20) == 0) lot.title = " ";  // refused
    auto created = store_.create_lot(lot, now_, day());
    check(created);
    // A refused create leaves no id behind, so ids_ holds ids the store really gave out.
    if (created) ids_.push_back(created->id);
  }

  // Each field is chosen on its own, so a patch may change several fields, or none at all. Prices
  // from -10 upwards let some negative ones through to the store.
  void patch() {
    LotPatch patch;
    if (pick(0, 1)) patch.title = "Renamed " + std::to_string(pick(0, 99));
    if (pick(0, 2) == 0) patch.platform = any_platform();
    if (pick(0, 3) == 0) patch.starting_price = pick(-10, 5000);
    if (pick(0, 3) == 0) {
      // Half of these patches set a time within the next day, and the other half pass an empty
      // optional in its place.
      patch.scheduled_at = pick(0, 1) ? std::optional<TimeMs>(now_ + pick(0, kDayMs)) : std::optional<TimeMs>();
    }
    if (pick(0, 3) == 0) patch.item_count = pick(0, 50);
    check(store_.update_lot(any_id(), patch, now_));
  }

  void change_status() {
    const RecordId id = any_id();
    auto lot = store_.get_lot(id);
    check(lot);
    if (!lot) return;
    // Mostly a step the lot can take, so lots reach every status.
    static const std::map<LotStatus, std::vector<LotStatus>> kNext = {
        {LotStatus::Draft, {LotStatus::Live, LotStatus::Scheduled}},
        {LotStatus::Scheduled, {LotStatus::Live, LotStatus::Draft}},
        {LotStatus::Live, {LotStatus::Ended}},
        {LotStatus::Ended, {LotStatus::Sold, LotStatus::NoSale}},
        {LotStatus::Sold, {}},
        {LotStatus::NoSale, {}}};
    const auto& next = kNext.at(lot->status);
    StatusChange change{any_status(), {}, {}};
    // With a next step available, about eight in ten changes take one. The rest keep the random
    // status, which may be refused. Sold and NoSale have no next step, so lots there always get
    // the random one.
    if (!next.empty() && pick(0, 9) < 8) change.to = next[static_cast<std::size_t>(pick(0, next.size() - 1))];
    // The price and the winner's name are drawn separately, so sales occur with both, with either
    // one and with neither.
    if (change.to == LotStatus::Sold && pick(0, 1)) change.winning_bid = pick(0, 90000);
    if (change.to == LotStatus::Sold && pick(0, 1)) change.winner_name = "Winner";
    check(store_.change_status(id, change, now_));
  }

  void bid() {
    // Mostly on a live lot, so that bids pile up; now and then on any.
    RecordId id = any_id();
    auto lot = store_.get_lot(id);
    // At most five lots are looked at. The search also stops at a deleted one, whose NotFound then
    // goes through check() and ends the operation.
    for (int tries = 0; tries < 4 && lot && lot->status != LotStatus::Live; ++tries) {
      id = any_id();
      lot = store_.get_lot(id);
    }
    check(lot);
    if (!lot) return;
    // The lowest amount meant to be accepted is the starting price or one cent above the current
    // bid, whichever is higher. With a start of 1000 and a current bid of 1200 it is 1201, and the
    // offers then run from 1181 to 1701, so a few fall short.
    const Cents floor = std::max(lot->starting_price, lot->current_bid.value_or(0) + 1);
    NewBid bid = new_bid("bidder" + std::to_string(pick(0, 9)), floor + pick(-20, 500));
    // About one bid in five is dated up to a day back, so the order of bid times differs from the
    // order of placing.
    if (pick(0, 4) == 0) bid.bid_at = now_ - pick(0, kDayMs);
    bid.is_auto_bid = pick(0, 1) == 1;
    check(store_.place_bid(id, bid, now_));
  }

  store::Store& store_;
  std::mt19937 random_;
  TimeMs now_ = kT0;
  std::vector<RecordId> ids_;
};

TEST_P(StoreContract, KeptFiguresEqualARecountAfterRandomWrites) {
  // The seeds share one store, so each run adds to what the earlier ones left. Every RandomWrites
  // starts again at kT0 with no ids and works only on lots of its own.
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomWrites writes(store(), seed);
    writes.run(250);
    // The first two windows are the first two days, when writing is certain to have begun. The
    // third covers the last 24 hours of the run, with 1 added because the end is excluded and a
    // write may be dated exactly now().
    for (const DayWindow today : {DayWindow{kT0, kT0 + kDayMs}, DayWindow{kT0 + kDayMs, kT0 + 2 * kDayMs},
                                  DayWindow{writes.now() - kDayMs, writes.now() + 1}}) {
      expect_same_stats(must(store().stats(today)), recount(store(), today));
    }
    expect_lots_agree_with_bids(store());
  }
  // The mix must have reached the interesting corners for the check to mean much.
  const Stats stats = must(store().stats({kT0, kT0 + kDayMs}));
  EXPECT_GT(stats.total_sold, 0);
  EXPECT_GT(stats.total_revenue, 0);
  EXPECT_GT(stats.total_no_sale, 0);
  EXPECT_GT(stats.total_bids, 20);
}

// ---- many threads at once ------------------------------------------------------

TEST_P(StoreContract, ConcurrentCreatesGetUniqueGapFreeNumbers) {
  constexpr int kThreads = 8;
  constexpr int kEach = 25;
  // Each thread appends to its own inner vector, and the outer one has its full size before the
  // threads start, so no lock is needed. Failures share one counter, which is why it is atomic.
  std::vector<std::vector<std::string>> numbers(kThreads);
  std::atomic<int> failures{0};
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The thread number is captured by value because the loop changes t while the threads run.
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i) {
          auto lot = store().create_lot(new_lot("T" + std::to_string(t)), kT0 + i, kDay);
          if (lot) {
            numbers[static_cast<std::size_t>(t)].push_back(lot->lot_number);
          } else {
            ++failures;
          }
        }
      });
    }
  }
  EXPECT_EQ(failures.load(), 0);
  std::vector<std::string> all;
  for (const auto& mine : numbers) all.insert(all.end(), mine.begin(), mine.end());
  std::sort(all.begin(), all.end());
  std::vector<std::string> expected;
  // Eight threads with 25 lots each must yield exactly the numbers 1 to 200, so a duplicate or a
  // gap breaks the equality. The expected list is in numeric order and the other in text order, so
  // lot_number has to sort the same both ways in this range.
  for (int n = 1; n <= kThreads * kEach; ++n) expected.push_back(lot_number(kDay, n));
  EXPECT_EQ(all, expected);
  EXPECT_EQ(must(store().list_lots({})).size(), expected.size());
}

TEST_P(StoreContract, ConcurrentBidsOnOneLotKeepItConsistent) {
  const Lot lot = must(store().create_lot(new_lot("Hot item", Platform::Whatnot, 100), kT0, kDay));
  must(store().change_status(lot.id, {LotStatus::Live, {}, {}}, kT0));
  constexpr int kThreads = 6;
  constexpr int kEach = 30;
  std::atomic<int> accepted{0};
  std::atomic<int> unexpected{0};
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i) {
          // Interleaved, rising amounts: some arrive after a higher one and are refused.
          const Cents amount = 100 + (i * kThreads + t) * 10;
          // All 180 amounts differ, from 100 for i = 0, t = 0 up to 1890 for i = 29, t = 5. How
          // many are accepted depends on how the threads interleave, so later checks compare with
          // the counter and not with a fixed number.
          auto bid = store().place_bid(lot.id, new_bid("t" + std::to_string(t), amount), kT0 + amount);
          if (bid) {
            // Conflict is the expected refusal for an amount that arrives too late. Any other kind
            // of error counts as unexpected.
            ++accepted;
          } else if (bid.error().kind != ErrorKind::Conflict) {
            ++unexpected;
          }
        }
      });
    }
  }
  EXPECT_EQ(unexpected.load(), 0);
  // The inner block has ended, so its jthreads are joined and no bid is still under way when the
  // list is read.
  auto bids = must(store().list_lot_bids(lot.id));
  EXPECT_EQ(static_cast<int>(bids.size()), accepted.load());
  // Accepted in id order, each bid beat the one before it.
  std::sort(bids.begin(), bids.end(), [](const Bid& a, const Bid& b) { return a.id < b.id; });
  for (std::size_t i = 1; i < bids.size(); ++i) EXPECT_GT(bids[i].amount, bids[i - 1].amount);
  expect_lots_agree_with_bids(store());
  EXPECT_EQ(must(store().stats({kT0, kT0 + kDayMs})).total_bids, accepted.load());
}

}  // namespace
}  // namespace gavelry::testing
