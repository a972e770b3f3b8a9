/*
 * Checks how the rows of a platform's report are matched to lots and turned into a plan of
 * changes. The tests fill Lots, which answers the planner's lookups with copies, so planning
 * leaves the kept lots as they were. Each row gets an outcome and a message and, where it changes
 * a lot, that lot before and after. Rows are planned in order, a later one seeing what an earlier
 * one did to the same lot. lots_to_write() then joins the plan into one write per lot, and
 * plan_tag() sums it up in a short text.
 */
#include "domain/report_results.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "domain/listings.hpp"

namespace gavelry::domain {
namespace {

// All times are in milliseconds and hang on this fixed present.
constexpr TimeMs kNow = 1'800'000'000'000;
// One hour before kNow.
constexpr TimeMs kSold = kNow - 3'600'000;
// Seven days before kNow, so that start, sale and present are in order and can be told apart.
constexpr TimeMs kStarted = kNow - 7 * 86'400'000;

// Lots kept in memory, found as the store finds them.
class Lots final : public LotFinder {
 public:
  // The reference stays good while more lots are added, since a std::map does not move its
  // elements. Tests use it to set members that have no parameter here.
  Lot& add(LotStatus status, std::string title, std::optional<std::string> ebay_number) {
    Lot lot;
    // Ids count from 1 in the order of adding, and the lot number follows them: the second lot is
    // 2 and "AL-20261201-0002".
    lot.id = static_cast<RecordId>(lots_.size() + 1);
    lot.lot_number = "AL-20261201-000" + std::to_string(lot.id);
    lot.platform = Platform::Ebay;
    lot.title = std::move(title);
    lot.starting_price = 1000;
    lot.status = status;
    lot.updated_at = kNow - 10;
    // Without a number the lot gets no listing at all, so it can be found by its title or its own
    // number but not by a platform's.
    if (ebay_number) lot.listings = {Listing{.platform = Platform::Ebay, .lot_number = ebay_number}};
    return lots_[lot.id] = lot;
  }
  // Platform and number must both match; a number used on eBay finds nothing when asked for on
  // another platform. Not finding a lot is an empty optional, not an error.
  Result<std::optional<Lot>> by_listing_number(Platform platform, std::string_view number) override {
    for (const auto& [id, lot] : lots_) {
      const Listing* listing = listing_on(lot, platform);
      if (listing && listing->lot_number == number) return std::optional<Lot>(lot);
    }
    return std::optional<Lot>();
  }
  Result<std::optional<Lot>> by_lot_number(std::string_view number) override {
    for (const auto& [id, lot] : lots_) {
      if (lot.lot_number == number) return std::optional<Lot>(lot);
    }
    return std::optional<Lot>();
  }
  Result<std::vector<Lot>> by_title(std::string_view title) override {
    std::vector<Lot> out;
    for (const auto& [id, lot] : lots_) {
      // Two are enough to tell that a title is shared, so the list stops there. The comparison is
      // exact, blanks and case included.
      if (lot.title == title && out.size() < 2) out.push_back(lot);
    }
    return out;
  }
  // Takes an id, not a position, and throws for one that was never added instead of making an
  // empty lot.
  Lot& operator[](RecordId id) { return lots_.at(id); }

 private:
  std::map<RecordId, Lot> lots_;
};

// The last member is the platform's name as messages show it, as in "No lot has the Whatnot lot
// number 0042".
const ReportSource kEbay{Platform::Ebay, false, "eBay"};

// Gives the listing id most cases share; pass std::nullopt for a report that names none.
ReportRow sale(std::int64_t line, std::string number, Cents price, std::optional<std::string> listing_id = "2251") {
  ReportRow row;
  row.line = line;
  row.lot_number = std::move(number);
  row.sale = ReportRow::Sale{price, "ann_b", kSold};
  row.listing_id = std::move(listing_id);
  return row;
}

std::vector<PlannedRow> plan(Lots& lots, const std::vector<ReportRow>& rows, const ReportSource& source = kEbay) {
  auto planned = plan_report(rows, source, lots, kNow);
  EXPECT_TRUE(planned);
  // A failed plan becomes an empty vector, because an ASSERT cannot stop a test from a function
  // that returns a value. Callers that assert the size end there.
  return planned ? *planned : std::vector<PlannedRow>{};
}

TEST(ReportResults, ASaleTakesTheLotToSoldByTheRoutesTransitionsWithTheReportsTimes) {
  // Times the lot already has win over the report's, which only fill those missing. A live lot
  // keeps its start of kStarted - 5 and takes kSold as its end, while an ended one keeps both.
  const struct {
    LotStatus from;
    std::optional<TimeMs> started_before, ended_before;
    std::optional<TimeMs> started_after, ended_after;
  } cases[] = {
      {LotStatus::Draft, {}, {}, kStarted, kSold},
      {LotStatus::Scheduled, {}, {}, kStarted, kSold},
      {LotStatus::Live, kStarted - 5, {}, kStarted - 5, kSold},      // it went live on its own day
      {LotStatus::Ended, kStarted - 5, kSold - 9, kStarted - 5, kSold - 9},
      {LotStatus::NoSale, kStarted - 5, kSold - 9, kStarted - 5, kSold - 9},  // the platform sold it after all
  };
  for (const auto& c : cases) {
    Lots lots;
    Lot& lot = lots.add(c.from, "Brass lamp", "0042");
    lot.started_at = c.started_before;
    lot.ended_at = c.ended_before;
    ReportRow row = sale(2, "0042", 4550);
    row.started_at = kStarted;
    const auto planned = plan(lots, {row});
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].outcome, RowOutcome::Sold) << to_string(c.from);
    ASSERT_TRUE(planned[0].after);
    const Lot& after = *planned[0].after;
    EXPECT_EQ(after.status, LotStatus::Sold);
    EXPECT_EQ(after.winning_bid, 4550);
    EXPECT_EQ(after.winner_name, "ann_b");
    EXPECT_EQ(after.started_at, c.started_after) << to_string(c.from);
    EXPECT_EQ(after.ended_at, c.ended_after) << to_string(c.from);
    // add() set this to kNow - 10, so equality shows that the sale touched it.
    EXPECT_EQ(after.updated_at, kNow);
    EXPECT_EQ(listing_on(after, Platform::Ebay)->listing_id, "2251");
    EXPECT_EQ(listing_on(after, Platform::Ebay)->lot_number, "0042");  // the rest of the listing stays
    EXPECT_EQ(planned[0].message, "Sold at $45.50 to ann_b");
  }
}

// The price and the listing id decide whether a sale is the one already recorded. 4550 under 2251
// is the same sale; 4000, or 4550 under 9999, is a conflict. A row without a listing id is judged
// by its price alone.
TEST(ReportResults, ASoldLotIsNeverOverwrittenAndTheSameSaleCountsAsImportedBefore) {
  Lots lots;
  Lot& lot = lots.add(LotStatus::Sold, "Brass lamp", "0042");
  lot.winning_bid = 4550;
  lot.listings[0].listing_id = "2251";
  const auto planned = plan(lots, {sale(2, "0042", 4550), sale(3, "0042", 4000), sale(4, "0042", 4550, "9999"),
                                   sale(5, "0042", 4550, std::nullopt)});
  ASSERT_EQ(planned.size(), 4u);
  EXPECT_EQ(planned[0].outcome, RowOutcome::ImportedBefore);
  EXPECT_EQ(planned[1].outcome, RowOutcome::Conflict);
  EXPECT_EQ(planned[1].message, "Already sold at $45.50; the report says $40.00");
  EXPECT_EQ(planned[2].outcome, RowOutcome::Conflict);  // another listing's sale
  EXPECT_EQ(planned[3].outcome, RowOutcome::ImportedBefore);
  // Neither outcome carries a change, so a repeated import writes nothing.
  EXPECT_TRUE(lots_to_write(planned).empty());
}

TEST(ReportResults, ALotNamedTwiceIsSeenByTheSecondRowAsTheFirstLeftItAndWrittenOnce) {
  Lots lots;
  lots.add(LotStatus::Live, "Brass lamp", "0042");
  ReportRow bids;
  bids.line = 2;
  bids.lot_number = "0042";
  // The number of bids, then the current bid in cents, shown as "3 bids" and "$21.00".
  bids.bidding = ReportRow::Bidding{3, 2100};
  const auto planned = plan(lots, {bids, sale(3, "0042", 4550), sale(4, "0042", 4550), sale(5, "0042", 5000)});
  ASSERT_EQ(planned.size(), 4u);
  EXPECT_EQ(planned[0].outcome, RowOutcome::Updated);
  EXPECT_EQ(planned[0].message, "Current bid $21.00, 3 bids");
  EXPECT_EQ(planned[1].outcome, RowOutcome::Sold);
  // Lots still holds the lot without this bid; the value can only come from the plan of the first
  // row.
  EXPECT_EQ(planned[1].before->current_bid, 2100);
  EXPECT_EQ(planned[2].outcome, RowOutcome::ImportedBefore);
  EXPECT_EQ(planned[3].outcome, RowOutcome::Conflict);
  // Two rows change the lot, but the pair spans both: first is the lot as it was found, second as
  // the last change left it. Writing each row's change apart would leave the second with a before
  // that was never stored.
  const auto writes = lots_to_write(planned);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].first.status, LotStatus::Live);
  EXPECT_EQ(writes[0].second.status, LotStatus::Sold);
  EXPECT_EQ(writes[0].second.current_bid, 2100);
}

// The rows are copies of one title-only sale, each altered in the one respect that decides its
// match.
TEST(ReportResults, RowsThatFindNoOneLotSayWhy) {
  Lots lots;
  lots.add(LotStatus::Live, "Brass lamp", "0042");
  lots.add(LotStatus::Live, "Oak chair", std::nullopt);
  lots.add(LotStatus::Live, "Oak chair", std::nullopt);
  const ReportSource whatnot{Platform::Whatnot, true, "Whatnot"};
  ReportRow by_title = sale(2, "", 3000);
  by_title.lot_number.reset();
  by_title.title = "Brass lamp";
  ReportRow shared = by_title;
  shared.title = "Oak chair";
  ReportRow unknown = by_title;
  unknown.title = "Brass lamp ";  // exactly the title, or nothing
  // A row with a number is looked up by that number on the report's platform, where the eBay
  // listing does not count.
  ReportRow numbered = sale(5, "0042", 3000);  // no lot has 0042 on Whatnot
  ReportRow bare = by_title;
  bare.title.reset();
  const auto planned = plan(lots, {by_title, shared, unknown, numbered, bare}, whatnot);
  ASSERT_EQ(planned.size(), 5u);
  EXPECT_EQ(planned[0].outcome, RowOutcome::Sold);
  EXPECT_EQ(planned[0].after->id, 1);
  EXPECT_EQ(planned[1].outcome, RowOutcome::Unmatched);
  EXPECT_EQ(planned[1].message, "More than one lot has the title \"Oak chair\": give the row the lot's number");
  EXPECT_EQ(planned[2].message, "No lot has the title \"Brass lamp \"");
  EXPECT_EQ(planned[3].message, "No lot has the Whatnot lot number 0042");
  EXPECT_EQ(planned[4].message, "The row has neither a lot number nor a title");

  // Without a platform, the number is the lot's own.
  const auto own = plan(lots, {sale(2, "AL-20261201-0002", 3000)}, ReportSource{std::nullopt, false, ""});
  // The second lot has no listing, so only its own number could have found it.
  EXPECT_EQ(own[0].outcome, RowOutcome::Sold);
  EXPECT_EQ(own[0].after->id, 2);
}

// Rows are judged one by one: a faulty one gets its outcome and message while the others are still
// planned.
TEST(ReportResults, FiguresOfASettledLotStayAndFaultsComeThrough) {
  Lots lots;
  Lot& sold = lots.add(LotStatus::Sold, "Brass lamp", "0042");
  sold.winning_bid = 4550;
  sold.current_bid = 4550;
  lots.add(LotStatus::Live, "Oak chair", "0043");
  ReportRow bids;
  bids.line = 2;
  bids.lot_number = "0042";
  bids.bidding = ReportRow::Bidding{9, 9900};
  ReportRow same;
  same.line = 3;
  same.lot_number = "0043";
  // No bids and no current bid, which is what the fresh lot has already, so there is nothing to
  // change.
  same.bidding = ReportRow::Bidding{0, std::nullopt};
  ReportRow long_buyer = sale(4, "0043", 100);
  long_buyer.sale->buyer = std::string(201, 'b');
  ReportRow long_id = sale(5, "0043", 100, std::string(101, '7'));
  ReportRow faulty;
  faulty.line = 6;
  // Set before planning. The row names no lot, yet it comes out as Fault and not Unmatched, with
  // this text passed on as its message.
  faulty.fault = "Current price \"x\" is not an amount of dollars";
  const auto planned = plan(lots, {bids, same, long_buyer, long_id, faulty});
  ASSERT_EQ(planned.size(), 5u);
  EXPECT_EQ(planned[0].outcome, RowOutcome::Unchanged);
  EXPECT_EQ(planned[0].message, "The lot is settled: its bids stay as they are");
  EXPECT_EQ(planned[1].outcome, RowOutcome::Unchanged);
  EXPECT_EQ(planned[2].outcome, RowOutcome::Fault);
  EXPECT_EQ(planned[3].outcome, RowOutcome::Fault);
  EXPECT_EQ(planned[4].outcome, RowOutcome::Fault);
  EXPECT_EQ(planned[4].message, faulty.fault);
}

// The tag is the text given for the file, a dot and 16 more characters that depend on the plan.
// Planning the same rows over the same lots gives the same tag again.
TEST(ReportResults, ThePlansTagChangesWithTheFileOrAnyLotItTouches) {
  Lots lots;
  lots.add(LotStatus::Live, "Brass lamp", "0042");
  lots.add(LotStatus::Live, "Untouched", "0044");
  const std::vector<ReportRow> rows = {sale(2, "0042", 4550)};
  const std::string tag = plan_tag("abc", plan(lots, rows));
  EXPECT_TRUE(tag.starts_with("abc."));
  EXPECT_EQ(tag.size(), 4u + 16u);
  EXPECT_EQ(plan_tag("abc", plan(lots, rows)), tag);
  EXPECT_NE(plan_tag("abd", plan(lots, rows)), tag);
  // Only lots that the rows touch enter the tag, so other work on the lots does not make it stale.
  lots[2].updated_at += 1;  // a lot the file does not touch
  EXPECT_EQ(plan_tag("abc", plan(lots, rows)), tag);
  // The outcome and message of the row stay the same; the changed time alone is enough to give
  // another tag.
  lots[1].updated_at += 1;
  EXPECT_NE(plan_tag("abc", plan(lots, rows)), tag);
}

}  // namespace
}  // namespace gavelry::domain
