// Lots and bids through the Store interface: numbering, listing, edits,
// transitions, bids and deletes.

#include "store_contract.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace gavelry::testing {
namespace {

using namespace domain;

constexpr TimeMs kT0 = 1'797'292'800'000;  // some midnight; the store takes time as given
// The day is passed apart from the time and ends up in the lot number, so a test can change one
// and keep the other.
constexpr const char* kDay = "20261215";

std::vector<RecordId> ids_of(const std::vector<Lot>& lots) {
  std::vector<RecordId> ids;
  for (const auto& lot : lots) ids.push_back(lot.id);
  return ids;
}

template <class Record>
std::vector<Cents> amounts_of(const std::vector<Record>& bids) {
  std::vector<Cents> amounts;
  for (const auto& bid : bids) amounts.push_back(bid.amount);
  return amounts;
}

// ---- creating ----------------------------------------------------------------

TEST_P(StoreContract, CreateNumbersLotsPerDayFromOne) {
  // Time stays at kT0 while the day alternates. The fourth lot goes back to the 15th and gets
  // 0003, so each day keeps its own count and a change of day does not restart it.
  std::vector<std::string> numbers;
  for (const char* day : {"20261215", "20261215", "20261216", "20261215", "20261216"}) {
    numbers.push_back(must(store().create_lot(new_lot("Lot"), kT0, day)).lot_number);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"AL-20261215-0001", "AL-20261215-0002", "AL-20261216-0001",
                                               "AL-20261215-0003", "AL-20261216-0002"}));
}

TEST_P(StoreContract, CreateFillsWhatTheStoreAssigns) {
  // The blanks and the newline around the title are there to be trimmed: it comes back as "Tea
  // set".
  NewLot fields = new_lot("  Tea set \n", Platform::Pellora, 2500);
  fields.description = "Six cups";
  fields.reserve_price = 9000;
  fields.item_count = 6;
  const Lot draft = must(store().create_lot(fields, kT0 + 5, kDay));
  EXPECT_GT(draft.id, 0);
  EXPECT_EQ(draft.title, "Tea set");
  EXPECT_EQ(draft.description, "Six cups");
  EXPECT_EQ(draft.platform, Platform::Pellora);
  EXPECT_EQ(draft.starting_price, 2500);
  EXPECT_EQ(draft.reserve_price, 9000);
  EXPECT_EQ(draft.item_count, 6);
  EXPECT_EQ(draft.status, LotStatus::Draft);
  EXPECT_EQ(draft.created_at, kT0 + 5);
  EXPECT_EQ(draft.updated_at, kT0 + 5);
  EXPECT_EQ(draft.bid_count, 0);
  EXPECT_EQ(draft.current_bid, std::nullopt);
  EXPECT_EQ(draft.ended_at, std::nullopt);
  // Reading the lot back must give an equal record, so what create_lot returned is what was stored
  // and not just an echo of the input.
  EXPECT_EQ(must(store().get_lot(draft.id)), draft);

  // The fields are the same but for the date, so the date alone turns the new lot from Draft to
  // Scheduled.
  fields.scheduled_at = kT0 + 86'400'000;
  const Lot scheduled = must(store().create_lot(fields, kT0 + 6, kDay));
  EXPECT_EQ(scheduled.status, LotStatus::Scheduled);
  EXPECT_EQ(scheduled.scheduled_at, kT0 + 86'400'000);
  EXPECT_NE(scheduled.id, draft.id);
  EXPECT_EQ(must(store().get_lot(scheduled.id)), scheduled);
}

// Both lots are gone before the third is made, yet it gets 0003. A number taken from the lots
// still present, by count or by highest number, would give 0001 again.
TEST_P(StoreContract, NumbersAndIdsAreNeverReusedAfterADelete) {
  const Lot first = must(store().create_lot(new_lot("A"), kT0, kDay));
  const Lot second = must(store().create_lot(new_lot("B"), kT0, kDay));
  must(store().delete_lot(second.id));
  must(store().delete_lot(first.id));
  const Lot third = must(store().create_lot(new_lot("C"), kT0, kDay));
  EXPECT_EQ(third.lot_number, "AL-20261215-0003");
  EXPECT_NE(third.id, first.id);
  EXPECT_NE(third.id, second.id);
}

TEST_P(StoreContract, RefusedCreateStoresNothingAndUsesNoNumber) {
  // Three faults in one lot: a title that is blank once trimmed, a negative price and an item
  // count of zero. The error must list all three, not stop at the first.
  NewLot bad = new_lot("   ");
  bad.starting_price = -1;
  bad.item_count = 0;
  const Error error = must_fail(store().create_lot(bad, kT0, kDay), ErrorKind::InvalidArgument);
  ASSERT_EQ(error.fields.size(), 3u);
  // The lot is fine here and only the day is refused, for its dashes; the accepted form is eight
  // digits in a row.
  must_fail(store().create_lot(new_lot("Fine"), kT0, "2026-12-15"), ErrorKind::InvalidArgument);

  EXPECT_TRUE(must(store().list_lots({})).empty());
  EXPECT_EQ(must(store().create_lot(new_lot("Fine"), kT0, kDay)).lot_number, "AL-20261215-0001");
}

TEST_P(StoreContract, CreateManyNumbersEveryLotInOrderAfterTheDaysLast) {
  // Takes 0001, so the batch below has to carry on from 0002 rather than start its own count.
  must(store().create_lot(new_lot("Before"), kT0, kDay));
  // A starting price of zero is accepted, and titles in a batch are trimmed as they are for a
  // single lot.
  NewLot scheduled = new_lot(" Clock ", Platform::Pellora, 0);
  scheduled.scheduled_at = kT0 + 86'400'000;
  scheduled.description = "Brass";
  const std::vector<NewLot> lots = {new_lot("Lamp", Platform::Hibid, 1250), scheduled, new_lot("Rug")};

  const std::vector<Lot> created = must(store().create_lots(lots, kT0 + 9, kDay));
  ASSERT_EQ(created.size(), 3u);
  const struct {
    const char* number;
    const char* title;
    LotStatus status;
  } expected[] = {{"AL-20261215-0002", "Lamp", LotStatus::Draft},
                  {"AL-20261215-0003", "Clock", LotStatus::Scheduled},
                  {"AL-20261215-0004", "Rug", LotStatus::Draft}};
  for (std::size_t i = 0; i < created.size(); ++i) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(created[i].lot_number, expected[i].number);
    EXPECT_EQ(created[i].title, expected[i].title);
    EXPECT_EQ(created[i].status, expected[i].status);
    EXPECT_EQ(created[i].created_at, kT0 + 9);
    EXPECT_EQ(must(store().get_lot(created[i].id)), created[i]);
  }
  EXPECT_EQ(created[1].scheduled_at, scheduled.scheduled_at);
  EXPECT_EQ(created[1].description, "Brass");
  EXPECT_EQ(created[0].starting_price, 1250);
  EXPECT_EQ(must(store().list_lots({})).size(), 4u);
  // An empty batch is a success with an empty result, not an error.
  EXPECT_TRUE(must(store().create_lots({}, kT0, kDay)).empty());
}

TEST_P(StoreContract, CreateManyWithOneBadLotStoresNoneAndUsesNoNumber) {
  // The bad lot stands last on purpose: a store that wrote as it went would already have kept two
  // lots and used 0001 and 0002 when it reached this one.
  NewLot bad = new_lot("Bad");
  bad.reserve_price = -5;
  const Error error = must_fail(store().create_lots({new_lot("Good"), new_lot("Fine"), bad}, kT0, kDay),
                                ErrorKind::InvalidArgument);
  ASSERT_EQ(error.fields.size(), 1u);
  EXPECT_EQ(error.fields[0].field, "reservePrice");
  // The message counts lots from one, so the entry at index 2 is "lot 3".
  EXPECT_NE(error.message.find("lot 3"), std::string::npos) << error.message;
  must_fail(store().create_lots({new_lot("Good")}, kT0, "215"), ErrorKind::InvalidArgument);

  EXPECT_TRUE(must(store().list_lots({})).empty());
  // Asked for besides the list, so that a total kept apart from the records would be caught if it
  // had moved.
  EXPECT_EQ(must(store().stats({kT0, kT0 + 1})).total_lots, 0);
  EXPECT_EQ(must(store().create_lot(new_lot("Next"), kT0, kDay)).lot_number, "AL-20261215-0001");
}

TEST_P(StoreContract, MissingLotsAreNotFound) {
  const RecordId absent = 987654;
  must_fail(store().get_lot(absent), ErrorKind::NotFound);
  // Even a patch that changes nothing is refused for an absent lot, and listing an absent lot's
  // bids is an error rather than an empty list.
  must_fail(store().update_lot(absent, LotPatch{}, kT0), ErrorKind::NotFound);
  must_fail(store().change_status(absent, {LotStatus::Live, {}, {}}, kT0), ErrorKind::NotFound);
  must_fail(store().delete_lot(absent), ErrorKind::NotFound);
  must_fail(store().list_lot_bids(absent), ErrorKind::NotFound);
  must_fail(store().place_bid(absent, new_bid("b", 100), kT0), ErrorKind::NotFound);
}

// ---- listing -------------------------------------------------------------------

struct ListCase {
  std::string name;
  // The cases fill this in the order status, platform, limit, offset.
  LotFilter filter;
  std::vector<std::string> titles;  // expected, in order
};

// Six lots: created at increasing times except "D" and "E", which share one
// (so the later id comes first), in these statuses and platforms.
class ListingFixture {
 public:
  // F is created last but dated earliest, at kT0 - 9. Sorting by id would put it first; sorting by
  // creation time puts it last, as the cases expect.
  explicit ListingFixture(store::Store& store) {
    struct Seed {
      const char* title;
      TimeMs at;
      Platform platform;
      LotStatus status;
    };
    const Seed seeds[] = {
        {"A", kT0 + 1, Platform::Whatnot, LotStatus::Draft}, {"B", kT0 + 2, Platform::Hibid, LotStatus::Live},
        {"C", kT0 + 3, Platform::Whatnot, LotStatus::Live},  {"D", kT0 + 4, Platform::Hibid, LotStatus::Draft},
        {"E", kT0 + 4, Platform::Whatnot, LotStatus::Live},  {"F", kT0 - 9, Platform::Other, LotStatus::Draft},
    };
    for (const Seed& seed : seeds) {
      const Lot lot = must(store.create_lot(new_lot(seed.title, seed.platform), seed.at, kDay));
      // A draft may go live directly, without being scheduled first; lots seeded as Draft need no
      // step.
      if (seed.status == LotStatus::Live) must(store.change_status(lot.id, {LotStatus::Live, {}, {}}, seed.at));
    }
  }
};

std::vector<std::string> titles_of(const std::vector<Lot>& lots) {
  std::vector<std::string> titles;
  for (const auto& lot : lots) titles.push_back(lot.title);
  return titles;
}

TEST_P(StoreContract, ListsNewestFirstThroughEveryFilter) {
  ListingFixture fixture(store());
  const auto live = LotStatus::Live;
  const auto whatnot = Platform::Whatnot;
  const ListCase cases[] = {
      {"all", {}, {"E", "D", "C", "B", "A", "F"}},
      {"live", {live, {}, {}, 0}, {"E", "C", "B"}},
      {"whatnot", {{}, whatnot, {}, 0}, {"E", "C", "A"}},
      {"live_whatnot", {live, whatnot, {}, 0}, {"E", "C"}},
      {"sold", {LotStatus::Sold, {}, {}, 0}, {}},
      {"first_two", {{}, {}, 2, 0}, {"E", "D"}},
      {"next_two", {{}, {}, 2, 2}, {"C", "B"}},
      {"past_the_end", {{}, {}, 2, 6}, {}},
      {"offset_without_limit", {{}, {}, {}, 4}, {"A", "F"}},
      {"limit_zero", {{}, {}, 0, 0}, {}},
      {"live_page", {live, {}, 1, 1}, {"C"}},
  };
  // Filters apply before paging: the live lots are E, C, B, so limit 1 with offset 1 gives C,
  // where paging first would have picked D and then dropped it. An unset limit means no bound
  // while a limit of 0 gives nothing, and an offset equal to the number of lots gives an empty
  // list, not an error.
  for (const ListCase& c : cases) {
    EXPECT_EQ(titles_of(must(store().list_lots(c.filter))), c.titles) << c.name;
  }
  must_fail(store().list_lots({{}, {}, -1, 0}), ErrorKind::InvalidArgument);
  must_fail(store().list_lots({{}, {}, {}, -1}), ErrorKind::InvalidArgument);
}

TEST_P(StoreContract, SearchFindsTitleOrNumberIgnoringCase) {
  // All four lots share one creation time, so they come back by id, the last created first.
  for (const char* title : {"Vintage LAMP", "Lamp shade", "Clock 100% brass", "snake_case sign"}) {
    NewLot lot = new_lot(title);
    lot.description = "tablets";
    must(store().create_lot(lot, kT0, kDay));
  }
  const auto search = [&](std::string text, std::optional<std::int64_t> limit = {}) {
    LotFilter filter;
    filter.search = std::move(text);
    filter.limit = limit;
    return titles_of(must(store().list_lots(filter)));
  };
  using Titles = std::vector<std::string>;
  EXPECT_EQ(search("lamp"), (Titles{"Lamp shade", "Vintage LAMP"}));
  EXPECT_EQ(search("LAMP"), (Titles{"Lamp shade", "Vintage LAMP"}));
  // The limit counts matches: of the two lamps, the newer one is kept.
  EXPECT_EQ(search("lamp", 1), (Titles{"Lamp shade"}));
  // The third lot created holds number 0003, and nothing in its title matches, so this hit comes
  // from the lot number.
  EXPECT_EQ(search("-0003"), (Titles{"Clock 100% brass"}));
  EXPECT_EQ(search("al-2026"), (Titles{"snake_case sign", "Clock 100% brass", "Lamp shade", "Vintage LAMP"}));
  EXPECT_EQ(search("tablets"), Titles{}) << "the description is not searched";
  // Were % a wildcard, this would match anything containing a 0, which every lot number here does.
  EXPECT_EQ(search("0%"), (Titles{"Clock 100% brass"})) << "no wildcards";
  EXPECT_EQ(search("e_c"), (Titles{"snake_case sign"})) << "no wildcards";
  // The space is part of the text looked for: the search is not split into words.
  EXPECT_EQ(search("p s"), (Titles{"Lamp shade"}));

  // The search narrows together with the status: two lots match "lamp", but both are drafts, so
  // none is left.
  LotFilter live;
  live.status = LotStatus::Live;
  live.search = "lamp";
  EXPECT_EQ(titles_of(must(store().list_lots(live))), Titles{});
}

TEST_P(StoreContract, GenerationMovesWithEveryWriteAndOnlyThen) {
  std::int64_t last = must(store().generation());
  // Each call moves last on to the value just read, so every check covers only the steps since the
  // one before it.
  const auto expect_moved = [&](bool moved, const char* after) {
    const std::int64_t now = must(store().generation());
    // Only a difference counts; nothing here requires the number to grow, or to change by a set
    // amount.
    EXPECT_EQ(now != last, moved) << after;
    last = now;
  };
  const Lot lot = must(store().create_lot(new_lot("Lot", Platform::Hibid, 100), kT0, kDay));
  expect_moved(true, "create");
  must(store().list_lots({}));
  must(store().stats({kT0, kT0 + 86'400'000}));
  must(store().get_lot(lot.id));
  expect_moved(false, "reads");
  LotPatch patch;
  patch.title = "Renamed";
  must(store().update_lot(lot.id, patch, kT0 + 1));
  expect_moved(true, "patch");
  must(store().change_status(lot.id, {LotStatus::Live, {}, {}}, kT0 + 2));
  expect_moved(true, "status");
  must(store().place_bid(lot.id, new_bid("x", 150), kT0 + 3));
  expect_moved(true, "bid");
  must(store().create_lots({new_lot("One"), new_lot("Two")}, kT0 + 4, kDay));
  expect_moved(true, "create many");
  must(store().delete_lot(lot.id));
  expect_moved(true, "delete");
}

// ---- editing -----------------------------------------------------------------

TEST_P(StoreContract, PatchIsAppliedAndKept) {
  const Lot lot = must(store().create_lot(new_lot("Old"), kT0, kDay));
  LotPatch patch;
  patch.title = " New ";
  // These fields are optional twice over: the outer level says whether the patch touches the
  // field, the inner one holds the new value or none.
  patch.description = std::optional<std::string>("Now described");
  patch.platform = Platform::Proxibid;
  patch.reserve_price = std::optional<Cents>(7000);
  patch.scheduled_at = std::optional<TimeMs>(kT0 + 1000);
  const Lot patched = must(store().update_lot(lot.id, patch, kT0 + 50));
  EXPECT_EQ(patched.title, "New");
  EXPECT_EQ(patched.platform, Platform::Proxibid);
  EXPECT_EQ(patched.status, LotStatus::Scheduled);  // a draft that gains a date
  EXPECT_EQ(patched.updated_at, kT0 + 50);
  EXPECT_EQ(patched.created_at, kT0);
  EXPECT_EQ(patched.lot_number, lot.lot_number);
  EXPECT_EQ(must(store().get_lot(lot.id)), patched);

  LotPatch clear;
  // Present outside but empty inside, which clears the field; leaving it out of the patch would
  // not ask for any change.
  clear.description = std::optional<std::string>();
  clear.scheduled_at = std::optional<TimeMs>();
  const Lot cleared = must(store().update_lot(lot.id, clear, kT0 + 60));
  EXPECT_EQ(cleared.description, std::nullopt);
  // Losing its date takes a scheduled lot back to Draft, the reverse of the step above.
  EXPECT_EQ(cleared.status, LotStatus::Draft);
  EXPECT_EQ(must(store().get_lot(lot.id)), cleared);
}

TEST_P(StoreContract, RefusedPatchChangesNothing) {
  const Lot lot = must(store().create_lot(new_lot("Live lot"), kT0, kDay));
  // Kept as the whole record, so that the comparison after both refusals would also show a changed
  // title or updated_at.
  const Lot live = must(store().change_status(lot.id, {LotStatus::Live, {}, {}}, kT0 + 1));

  LotPatch price;
  // The title may change on a live lot but the starting price may not. The patch is refused as a
  // whole, so the title must not slip through, and the error names one field only.
  price.title = "Renamed";
  price.starting_price = 1;
  const Error conflict = must_fail(store().update_lot(lot.id, price, kT0 + 2), ErrorKind::Conflict);
  EXPECT_EQ(conflict.fields.size(), 1u);
  LotPatch blank;
  blank.title = " ";
  // A value that is bad in itself is InvalidArgument; one that only the lot's status rules out,
  // like the price above, is Conflict.
  must_fail(store().update_lot(lot.id, blank, kT0 + 3), ErrorKind::InvalidArgument);
  EXPECT_EQ(must(store().get_lot(lot.id)), live);

  LotPatch allowed;
  allowed.title = "Renamed";
  allowed.item_count = 12;
  const Lot renamed = must(store().update_lot(lot.id, allowed, kT0 + 4));
  EXPECT_EQ(renamed.title, "Renamed");
  EXPECT_EQ(renamed.item_count, 12);
  EXPECT_EQ(renamed.status, LotStatus::Live);
}

// ---- transitions ----------------------------------------------------------------

TEST_P(StoreContract, LifecycleToSoldKeepsEveryStep) {
  const Lot lot = must(store().create_lot(new_lot("Clock", Platform::Hibid, 500), kT0, kDay));
  must(store().change_status(lot.id, {LotStatus::Live, {}, {}}, kT0 + 1));
  must(store().place_bid(lot.id, new_bid("b1", 800), kT0 + 2));
  const Lot ended = must(store().change_status(lot.id, {LotStatus::Ended, {}, {}}, kT0 + 3));
  EXPECT_EQ(ended.ended_at, kT0 + 3);
  EXPECT_EQ(ended.current_bid, 800);
  const Lot sold = must(store().change_status(lot.id, {LotStatus::Sold, {}, "Ann"}, kT0 + 4));
  EXPECT_EQ(sold.status, LotStatus::Sold);
  // No price was given with the sale, so it takes the current bid of 800.
  EXPECT_EQ(sold.winning_bid, 800);
  EXPECT_EQ(sold.winner_name, "Ann");
  // The sale moves updated_at to kT0 + 4 but leaves ended_at at the moment bidding ended.
  EXPECT_EQ(sold.ended_at, kT0 + 3);
  EXPECT_EQ(sold.updated_at, kT0 + 4);
  EXPECT_EQ(must(store().get_lot(lot.id)), sold);
}

TEST_P(StoreContract, RefusedTransitionChangesNothing) {
  const Lot lot = must(store().create_lot(new_lot("Vase"), kT0, kDay));
  const struct {
    LotStatus to;
    ErrorKind kind;
  } refused[] = {{LotStatus::Ended, ErrorKind::Conflict},
                 {LotStatus::Sold, ErrorKind::Conflict},
                 {LotStatus::Draft, ErrorKind::Conflict},
                 {LotStatus::Scheduled, ErrorKind::Conflict}};  // a draft without a date
  for (const auto& r : refused) {
    const Error error = must_fail(store().change_status(lot.id, {r.to, {}, {}}, kT0 + 9), r.kind);
    // The error must name the status the lot is in, not only the one asked for.
    EXPECT_NE(error.message.find("DRAFT"), std::string::npos) << error.message;
  }
  // The whole record is compared, so even an updated_at moved to kT0 + 9 by a refused attempt
  // would show.
  EXPECT_EQ(must(store().get_lot(lot.id)), lot);

  // Ended without bids: a sale needs an amount.
  must(store().change_status(lot.id, {LotStatus::Live, {}, {}}, kT0 + 1));
  const Lot ended = must(store().change_status(lot.id, {LotStatus::Ended, {}, {}}, kT0 + 2));
  must_fail(store().change_status(lot.id, {LotStatus::Sold, {}, {}}, kT0 + 3), ErrorKind::Conflict);
  EXPECT_EQ(must(store().get_lot(lot.id)), ended);
  // With no bid to fall back on, the same transition succeeds once a price is given, and that
  // price becomes the winning bid.
  EXPECT_EQ(must(store().change_status(lot.id, {LotStatus::Sold, 4200, {}}, kT0 + 4)).winning_bid, 4200);
}

// ---- bids ---------------------------------------------------------------------------

TEST_P(StoreContract, EachNewBidLeadsAndTheLotFollows) {
  const Lot lot = must(store().create_lot(new_lot("Radio", Platform::Proxibid, 1000), kT0, kDay));
  must(store().change_status(lot.id, {LotStatus::Live, {}, {}}, kT0));
  // The first bid may equal the starting price of 1000; it need not exceed it. The blanks around
  // the bidder's id are trimmed.
  NewBid named = new_bid(" buyer-1 ", 1000);
  named.bidder_name = "Ann";
  named.is_auto_bid = true;
  // No bid_at is set, so the bid is dated by the time of the call, kT0 + 10.
  const Bid first = must(store().place_bid(lot.id, named, kT0 + 10));
  EXPECT_GT(first.id, 0);
  EXPECT_EQ(first.lot_id, lot.id);
  EXPECT_EQ(first.lot_number, lot.lot_number);
  EXPECT_EQ(first.bidder_id, "buyer-1");
  EXPECT_EQ(first.bidder_name, "Ann");
  EXPECT_EQ(first.platform, Platform::Proxibid);
  EXPECT_EQ(first.bid_at, kT0 + 10);
  EXPECT_TRUE(first.is_winning);
  EXPECT_TRUE(first.is_auto_bid);

  must(store().place_bid(lot.id, new_bid("buyer-2", 1500), kT0 + 20));
  NewBid dated = new_bid("buyer-1", 2000);
  dated.bid_at = kT0 + 15;  // reported late: sorts by when it was placed
  const Bid third = must(store().place_bid(lot.id, dated, kT0 + 30));
  EXPECT_EQ(third.bid_at, kT0 + 15);

  const auto bids = must(store().list_lot_bids(lot.id));
  // By bid time the order is 1500 at +20, 2000 at +15, 1000 at +10, so the leading bid is not the
  // first in the list. The leader must be told by is_winning or by amount, never by position.
  EXPECT_EQ(amounts_of(bids), (std::vector<Cents>{1500, 2000, 1000}));
  for (const Bid& bid : bids) EXPECT_EQ(bid.is_winning, bid.amount == 2000) << bid.amount;
  Bid outbid = first;  // the first bid as stored now: everything but its lead kept
  outbid.is_winning = false;
  EXPECT_EQ(bids[2], outbid);

  const Lot after = must(store().get_lot(lot.id));
  EXPECT_EQ(after.current_bid, 2000);
  EXPECT_EQ(after.bid_count, 3);
  // The lot follows the time of the call, kT0 + 30, not the earlier bid_at of the bid that caused
  // the change.
  EXPECT_EQ(after.updated_at, kT0 + 30);
}

TEST_P(StoreContract, RefusedBidsChangeNothing) {
  const Lot lot = must(store().create_lot(new_lot("Lamp", Platform::Whatnot, 1000), kT0, kDay));
  // 5000 is well above the starting price, so only the draft status can be the reason.
  must_fail(store().place_bid(lot.id, new_bid("b", 5000), kT0), ErrorKind::Conflict);  // not live yet
  must(store().change_status(lot.id, {LotStatus::Live, {}, {}}, kT0 + 1));
  must(store().place_bid(lot.id, new_bid("b", 3000), kT0 + 2));
  const Lot before = must(store().get_lot(lot.id));
  const auto bids_before = must(store().list_bids());

  // A bid has to beat the leading one: an equal 3000 is refused just like 2999.
  must_fail(store().place_bid(lot.id, new_bid("c", 3000), kT0 + 3), ErrorKind::Conflict);
  must_fail(store().place_bid(lot.id, new_bid("c", 2999), kT0 + 3), ErrorKind::Conflict);
  // 9000 would take the lead, so the empty bidder is what fails. The zero amount below is also too
  // low against 3000, yet it must be reported as InvalidArgument, so the input is judged before it
  // is compared with the leading bid.
  must_fail(store().place_bid(lot.id, new_bid("", 9000), kT0 + 3), ErrorKind::InvalidArgument);
  must_fail(store().place_bid(lot.id, new_bid("c", 0), kT0 + 3), ErrorKind::InvalidArgument);
  must(store().change_status(lot.id, {LotStatus::Ended, {}, {}}, kT0 + 4));
  must_fail(store().place_bid(lot.id, new_bid("c", 9000), kT0 + 5), ErrorKind::Conflict);

  // Ending the lot has changed its status and times since before was read, so only the bid figures
  // are compared, not the whole record.
  const Lot after = must(store().get_lot(lot.id));
  EXPECT_EQ(after.current_bid, before.current_bid);
  EXPECT_EQ(after.bid_count, before.bid_count);
  EXPECT_EQ(must(store().list_bids()), bids_before);
}

TEST_P(StoreContract, AllBidsListNewestFirstAcrossLots) {
  const Lot a = must(store().create_lot(new_lot("A", Platform::Hibid, 100), kT0, kDay));
  const Lot b = must(store().create_lot(new_lot("B", Platform::Pellora, 100), kT0, kDay));
  must(store().change_status(a.id, {LotStatus::Live, {}, {}}, kT0));
  must(store().change_status(b.id, {LotStatus::Live, {}, {}}, kT0));
  const struct {
    RecordId lot;
    Cents amount;
    TimeMs at;
  } placed[] = {{a.id, 100, kT0 + 5}, {b.id, 200, kT0 + 9}, {a.id, 300, kT0 + 7}, {b.id, 400, kT0 + 9}};
  // Amounts rise within each lot, 100 then 300 on a and 200 then 400 on b, since a lower bid would
  // be refused. All are placed at kT0 + 100, so only bid_at can set the order by time.
  for (const auto& p : placed) {
    NewBid bid = new_bid("x", p.amount);
    bid.bid_at = p.at;
    must(store().place_bid(p.lot, bid, kT0 + 100));
  }
  const auto bids = must(store().list_bids());
  // Equal times: the later bid (higher id) first.
  EXPECT_EQ(amounts_of(bids), (std::vector<Cents>{400, 200, 300, 100}));
  EXPECT_EQ(bids[0].lot_number, b.lot_number);
  EXPECT_EQ(bids[0].platform, Platform::Pellora);
  EXPECT_EQ(bids[2].lot_number, a.lot_number);
  EXPECT_EQ(amounts_of(must(store().list_lot_bids(a.id))), (std::vector<Cents>{300, 100}));
  // The pair is limit, then offset: skipping 400 and taking two gives 200 and 300. The next line
  // has no limit and skips three, which leaves the oldest bid.
  EXPECT_EQ(amounts_of(must(store().list_bids({2, 1}))), (std::vector<Cents>{200, 300}));
  EXPECT_EQ(amounts_of(must(store().list_bids({{}, 3}))), (std::vector<Cents>{100}));
  // A limit above the number of bids returns them all.
  EXPECT_TRUE(must(store().list_bids({5, 0})).size() == 4u);
  must_fail(store().list_bids({-1, 0}), ErrorKind::InvalidArgument);
}

TEST_P(StoreContract, DeletingALotTakesItsBids) {
  const Lot keep = must(store().create_lot(new_lot("Keep", Platform::Hibid, 100), kT0, kDay));
  const Lot gone = must(store().create_lot(new_lot("Gone", Platform::Hibid, 100), kT0, kDay));
  // Both lots get the same bids, so afterwards only lot_id can tell whose bids were removed.
  for (const Lot& lot : {keep, gone}) {
    must(store().change_status(lot.id, {LotStatus::Live, {}, {}}, kT0));
    must(store().place_bid(lot.id, new_bid("x", 100), kT0 + 1));
    must(store().place_bid(lot.id, new_bid("y", 200), kT0 + 2));
  }
  must(store().delete_lot(gone.id));

  must_fail(store().get_lot(gone.id), ErrorKind::NotFound);
  must_fail(store().list_lot_bids(gone.id), ErrorKind::NotFound);
  must_fail(store().delete_lot(gone.id), ErrorKind::NotFound);
  const auto bids = must(store().list_bids());
  ASSERT_EQ(bids.size(), 2u);
  for (const Bid& bid : bids) EXPECT_EQ(bid.lot_id, keep.id);
  EXPECT_EQ(ids_of(must(store().list_lots({}))), std::vector<RecordId>{keep.id});
  // Four bids were placed on two lots, so totals that missed the delete would still read 4 and 2.
  const Stats stats = must(store().stats({kT0, kT0 + 86'400'000}));
  EXPECT_EQ(stats.total_bids, 2);
  EXPECT_EQ(stats.total_lots, 1);
}

}  // namespace
}  // namespace gavelry::testing
