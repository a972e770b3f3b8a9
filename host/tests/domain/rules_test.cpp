/*
 * Checks the lot rules for numbers and days, new lots, status changes, patches and bids. The
 * larger groups are tables: a case struct holds the input and expected outcome, and one
 * parameterised body runs for each row. Lots come from lot_in() or valid_new_lot(), are altered
 * for the case, and go through a rule that returns either a value or an Error whose kind and
 * fields are compared. Time is passed in, based on kNow, so timestamps compare exactly. The tables
 * rely on the builders' values, so changing a price or date there can shift expected results
 * elsewhere.
 */
#include "domain/rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace gavelry::domain {
namespace {

// Milliseconds since 1970, a moment in January 2027. Passing a fixed time instead of reading the
// clock lets the tests demand exact timestamps.
constexpr TimeMs kNow = 1'800'000'000'000;

// Counts pieces, not bytes: a two-byte character repeated 200 times gives 400 bytes but 200
// characters, which is what the length limits are tested with.
std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Keeps the order and any duplicates of the error's fields, so comparing the result with a list
// also fixes the order in which faults are reported.
std::vector<std::string> field_names(const Error& error) {
  std::vector<std::string> names;
  for (const auto& field : error.fields) names.push_back(field.field);
  return names;
}

// gtest names allow only letters, digits and underscores.
std::string test_name(std::string text) {
  for (char& c : text) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 0x7F.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

// Leaves the bid, the winner and the start and end times unset whatever the status, so even an
// Ended lot has no ended_at. Tests that need a bid add it themselves.
Lot lot_in(LotStatus status) {
  Lot lot;
  lot.id = 7;
  lot.lot_number = "AL-20261215-0007";
  lot.platform = Platform::Hibid;
  lot.title = "Box of tools";
  lot.description = "Assorted";
  lot.item_count = 3;
  lot.starting_price = 1000;
  lot.reserve_price = 5000;
  lot.status = status;
  // A Draft lot gets this date too. That is why Draft to Scheduled succeeds in the transition
  // table, and why the test for a missing date has to reset it first.
  lot.scheduled_at = kNow + 3'600'000;
  // Ten seconds in the past, so that a result with updated_at equal to kNow proves the rule wrote
  // it, while an unchanged created_at proves it was carried over.
  lot.created_at = kNow - 10'000;
  lot.updated_at = kNow - 10'000;
  return lot;
}

// ---- lot numbers and days ----------------------------------------------------

TEST(LotNumber, PadsTheSequenceToFourDigitsAndGrowsBeyond) {
  // Four digits is a minimum width, not a limit: 7 becomes 0007, while 10000 keeps all five digits
  // instead of being cut or wrapped.
  const struct {
    std::int64_t sequence;
    const char* number;
  } cases[] = {{1, "AL-20261215-0001"},    {7, "AL-20261215-0007"},      {42, "AL-20261215-0042"},
               {9999, "AL-20261215-9999"}, {10000, "AL-20261215-10000"}, {123456, "AL-20261215-123456"}};
  for (const auto& c : cases) EXPECT_EQ(lot_number("20261215", c.sequence), c.number) << c.sequence;
}

// Covers shape and range separately. "2026-12-" has the right length but not only digits, while
// 20261315, 20261200 and 20260132 are all digits but have month 13, day 0 and day 32.
TEST(LocalDay, AcceptsEightDigitCalendarDaysOnly) {
  for (const char* day : {"20261215", "19700101", "99991231", "20260131"}) EXPECT_TRUE(valid_local_day(day)) << day;
  for (const char* day :
       {"", "2026121", "202612155", "2026-12-", "20261315", "20261200", "20260132", "2026121a", " 2026121"}) {
    EXPECT_FALSE(valid_local_day(day)) << day;
  }
}

// ---- new lots ----------------------------------------------------------------

NewLot valid_new_lot() {
  // Every field passes the check here, so when a case changes one of them, a reported fault can
  // only come from that change.
  NewLot lot;
  lot.title = "Vintage camera";
  lot.description = "Works";
  lot.platform = Platform::Whatnot;
  lot.starting_price = 2500;
  lot.reserve_price = 10000;
  lot.scheduled_at = kNow;
  lot.item_count = 1;
  return lot;
}

struct NewLotCase {
  std::string name;
  // Edits the valid lot in place before the check, so a row states only what differs from
  // valid_new_lot().
  std::function<void(NewLot&)> change;
  std::vector<std::string> bad_fields;  // empty: accepted
};
// gtest finds this through the argument's namespace, so it must stay beside the type. Without it a
// failing parameter would be printed as raw bytes.
void PrintTo(const NewLotCase& c, std::ostream* out) { *out << c.name; }

class CheckNewLot : public ::testing::TestWithParam<NewLotCase> {};

TEST_P(CheckNewLot, AcceptsOrNamesEveryOffendingField) {
  NewLot lot = valid_new_lot();
  GetParam().change(lot);
  const auto checked = check_new_lot(lot);
  if (GetParam().bad_fields.empty()) {
    // The streamed message is evaluated only when the assertion fails, so error() is not called on
    // a result that holds a value.
    ASSERT_TRUE(checked.has_value()) << checked.error().message;
  } else {
    ASSERT_FALSE(checked.has_value());
    EXPECT_EQ(checked.error().kind, ErrorKind::InvalidArgument);
    // An exact list comparison: a missing field, an extra one or a different order all fail.
    EXPECT_EQ(field_names(checked.error()), GetParam().bad_fields);
    // The message is the same whether one field or six are at fault; the details are in the
    // fields.
    EXPECT_EQ(checked.error().message, kLotFaults);
  }
}

// Limits are tested on both sides and count characters: 5000 three-byte characters, 15000 bytes,
// fit the description. Title length is taken after trimming, so 200 characters between blanks
// pass. An inner tab is refused in a title but allowed in a description. Strings with a NUL are
// given an explicit length, since construction from a plain literal would stop at the NUL. The DEL
// literal is split in two because "\x7Fb" would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckNewLot,
    ::testing::Values(
        NewLotCase{"valid", [](NewLot&) {}, {}},
        NewLotCase{"title_200_two_byte_characters", [](NewLot& l) { l.title = repeat("\xC3\xA9", 200); }, {}},
        NewLotCase{"title_201_characters", [](NewLot& l) { l.title = repeat("x", 201); }, {"title"}},
        NewLotCase{"title_200_after_trimming", [](NewLot& l) { l.title = "  " + repeat("x", 200) + "\n"; }, {}},
        NewLotCase{"title_blank", [](NewLot& l) { l.title = " \t\n "; }, {"title"}},
        NewLotCase{"title_empty", [](NewLot& l) { l.title.clear(); }, {"title"}},
        NewLotCase{"title_not_utf8", [](NewLot& l) { l.title = "bad \xC3"; }, {"title"}},
        NewLotCase{"title_holding_nul", [](NewLot& l) { l.title = std::string("a\0b", 3); }, {"title"}},
        NewLotCase{"title_holding_del", [](NewLot& l) { l.title = "a\x7F" "b"; }, {"title"}},
        NewLotCase{"title_holding_tab", [](NewLot& l) { l.title = "a\tb"; }, {"title"}},
        NewLotCase{"description_tab_and_lines", [](NewLot& l) { l.description = "a\tb\r\nc\n"; }, {}},
        NewLotCase{"description_holding_nul", [](NewLot& l) { l.description = std::string("a\0", 2); }, {"description"}},
        NewLotCase{"description_5000", [](NewLot& l) { l.description = repeat("\xE2\x82\xAC", 5000); }, {}},
        NewLotCase{"description_5001", [](NewLot& l) { l.description = repeat("d", 5001); }, {"description"}},
        NewLotCase{"description_absent", [](NewLot& l) { l.description.reset(); }, {}},
        NewLotCase{"price_zero", [](NewLot& l) { l.starting_price = 0; }, {}},
        NewLotCase{"price_at_ceiling", [](NewLot& l) { l.starting_price = kMaxMoney; }, {}},
        NewLotCase{"price_above_ceiling", [](NewLot& l) { l.starting_price = kMaxMoney + 1; }, {"startingPrice"}},
        NewLotCase{"price_negative", [](NewLot& l) { l.starting_price = -1; }, {"startingPrice"}},
        NewLotCase{"reserve_zero", [](NewLot& l) { l.reserve_price = 0; }, {}},
        NewLotCase{"reserve_negative", [](NewLot& l) { l.reserve_price = -5; }, {"reservePrice"}},
        NewLotCase{"reserve_above_ceiling", [](NewLot& l) { l.reserve_price = kMaxMoney + 1; }, {"reservePrice"}},
        NewLotCase{"items_one", [](NewLot& l) { l.item_count = 1; }, {}},
        NewLotCase{"items_at_ceiling", [](NewLot& l) { l.item_count = kItemCount.max; }, {}},
        NewLotCase{"items_zero", [](NewLot& l) { l.item_count = 0; }, {"itemCount"}},
        NewLotCase{"items_above_ceiling", [](NewLot& l) { l.item_count = kItemCount.max + 1; }, {"itemCount"}},
        NewLotCase{"scheduled_before_1970", [](NewLot& l) { l.scheduled_at = -1; }, {"scheduledAt"}},
        NewLotCase{"scheduled_after_9999", [](NewLot& l) { l.scheduled_at = kMaxTime + 1; }, {"scheduledAt"}},
        NewLotCase{"everything_wrong_at_once",
                   [](NewLot& l) {
                     // Breaks six fields together to show that the check carries on after the
                     // first fault. The blank title counts as a fault because trimming leaves
                     // nothing of it.
                     l.title = "  ";
                     l.description = repeat("d", 5001);
                     l.starting_price = -1;
                     l.reserve_price = -1;
                     l.scheduled_at = -1;
                     l.item_count = 0;
                   },
                   {"title", "description", "startingPrice", "reservePrice", "scheduledAt", "itemCount"}}),
    [](const auto& info) { return info.param.name; });

// The trimmed title is in the returned lot, so callers have to go on with that value. Only the
// ends are trimmed; the space inside the title stays.
TEST(CheckNewLotTitle, IsTrimmedAndTheRestKept) {
  NewLot lot = valid_new_lot();
  lot.title = "  Vintage camera \t";
  const auto checked = check_new_lot(lot);
  ASSERT_TRUE(checked.has_value());
  EXPECT_EQ(checked->title, "Vintage camera");
  EXPECT_EQ(checked->description, lot.description);
  EXPECT_EQ(checked->starting_price, lot.starting_price);
  EXPECT_EQ(checked->scheduled_at, lot.scheduled_at);
}

// ---- status changes ----------------------------------------------------------

const std::vector<std::pair<LotStatus, LotStatus>> kAllowed = {
    {LotStatus::Draft, LotStatus::Scheduled}, {LotStatus::Scheduled, LotStatus::Draft},
    {LotStatus::Draft, LotStatus::Live},      {LotStatus::Scheduled, LotStatus::Live},
    {LotStatus::Live, LotStatus::Ended},      {LotStatus::Ended, LotStatus::Sold},
    {LotStatus::Ended, LotStatus::NoSale}};

struct Transition {
  LotStatus from, to;
};
// Shows a failing pair by its status names rather than as raw bytes.
void PrintTo(const Transition& t, std::ostream* out) { *out << to_string(t.from) << " -> " << to_string(t.to); }

// Includes pairs where both statuses are equal. Six statuses give 36 pairs, of which kAllowed
// lists 7, so the other 29, staying in the same status among them, must be refused.
std::vector<Transition> every_pair() {
  std::vector<Transition> pairs;
  for (LotStatus from : kStatuses) {
    for (LotStatus to : kStatuses) pairs.push_back({from, to});
  }
  return pairs;
}

class StatusTransition : public ::testing::TestWithParam<Transition> {};

// Allowed pairs must change the status and stamp just the time that belongs to the new status.
// Other pairs must give a Conflict whose message names both statuses.
TEST_P(StatusTransition, FollowsTheTable) {
  const auto [from, to] = GetParam();
  Lot lot = lot_in(from);
  // Needed for Ended to Sold: with neither a bid nor an explicit amount the sale would be refused,
  // and an allowed pair would fail.
  lot.current_bid = 4200;
  const auto changed = apply_status_change(lot, StatusChange{to, std::nullopt, std::nullopt}, kNow);
  const bool allowed = std::find(kAllowed.begin(), kAllowed.end(), std::pair{from, to}) != kAllowed.end();
  if (!allowed) {
    ASSERT_FALSE(changed.has_value());
    EXPECT_EQ(changed.error().kind, ErrorKind::Conflict);
    const std::string& message = changed.error().message;
    EXPECT_NE(message.find(std::string(to_string(from))), std::string::npos) << message;
    EXPECT_NE(message.find(std::string(to_string(to))), std::string::npos) << message;
    return;
  }
  ASSERT_TRUE(changed.has_value()) << changed.error().message;
  EXPECT_EQ(changed->status, to);
  EXPECT_EQ(changed->updated_at, kNow);
  EXPECT_EQ(changed->created_at, lot.created_at);
  // Only entering Live stamps the start and only entering Ended stamps the end. For other targets
  // both stay empty, because lot_in() never set them.
  EXPECT_EQ(changed->started_at, to == LotStatus::Live ? std::optional(kNow) : std::nullopt);
  EXPECT_EQ(changed->ended_at, to == LotStatus::Ended ? std::optional(kNow) : std::nullopt);
  EXPECT_EQ(changed->winning_bid, to == LotStatus::Sold ? std::optional<Cents>(4200) : std::nullopt);
  // The date survives every allowed change, including Scheduled back to Draft.
  EXPECT_EQ(changed->scheduled_at, lot.scheduled_at);
}

INSTANTIATE_TEST_SUITE_P(EveryPair, StatusTransition, ::testing::ValuesIn(every_pair()), [](const auto& info) {
  // test_name() runs over the joined text, so whatever to_string() returns ends up as a valid
  // gtest name.
  return test_name(std::string(to_string(info.param.from)) + "_to_" + std::string(to_string(info.param.to)));
});

// The error kind is Conflict, not InvalidArgument, because the lot's own state blocks the change;
// the error still names scheduledAt as the field to fill in.
TEST(StatusChange, SchedulingNeedsADate) {
  Lot lot = lot_in(LotStatus::Draft);
  lot.scheduled_at.reset();
  const auto changed = apply_status_change(lot, {LotStatus::Scheduled, {}, {}}, kNow);
  ASSERT_FALSE(changed.has_value());
  EXPECT_EQ(changed.error().kind, ErrorKind::Conflict);
  EXPECT_EQ(field_names(changed.error()), std::vector<std::string>{"scheduledAt"});
}

// Feeds each result into the next change: Live at kNow - 7, Ended at kNow, NoSale at kNow + 5.
// Three different times show that later steps move updated_at but do not overwrite the earlier
// stamps.
TEST(StatusChange, StartAndEndSurviveTheSaleOrNoSale) {
  auto live = apply_status_change(lot_in(LotStatus::Scheduled), {LotStatus::Live, {}, {}}, kNow - 7);
  ASSERT_TRUE(live.has_value());
  auto ended = apply_status_change(*live, {LotStatus::Ended, {}, {}}, kNow);
  ASSERT_TRUE(ended.has_value());
  auto closed = apply_status_change(*ended, {LotStatus::NoSale, {}, {}}, kNow + 5);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->started_at, kNow - 7);
  EXPECT_EQ(closed->ended_at, kNow);
  EXPECT_EQ(closed->updated_at, kNow + 5);
  EXPECT_EQ(closed->winning_bid, std::nullopt);
}

struct SaleCase {
  std::string name;
  // Empty means that nobody has bid on the lot.
  std::optional<Cents> current_bid;
  StatusChange change;
  // Empty means the sale is accepted, and only then is price compared.
  std::optional<ErrorKind> error;
  Cents price = 0;  // the winning bid stored when accepted
};
void PrintTo(const SaleCase& c, std::ostream* out) { *out << c.name; }

class Sale : public ::testing::TestWithParam<SaleCase> {};

// Starts from an Ended lot, the one status that may become Sold, so a refusal here comes from the
// price or the winner's name and not from the transition.
TEST_P(Sale, SettlesThePrice) {
  const SaleCase& c = GetParam();
  Lot lot = lot_in(LotStatus::Ended);
  lot.current_bid = c.current_bid;
  const auto sold = apply_status_change(lot, c.change, kNow);
  if (c.error) {
    ASSERT_FALSE(sold.has_value());
    EXPECT_EQ(sold.error().kind, *c.error);
    EXPECT_FALSE(sold.error().message.empty());
    return;
  }
  ASSERT_TRUE(sold.has_value()) << sold.error().message;
  EXPECT_EQ(sold->status, LotStatus::Sold);
  EXPECT_EQ(sold->winning_bid, c.price);
  EXPECT_EQ(sold->winner_name, c.change.winner_name);
}

// A missing amount and an amount of 0 both fall back to the current bid: with 4200 bid, either one
// stores 4200, while 9900 stores 9900. Without bids an amount of 500 is enough, but no amount or 0
// is a Conflict. The reserve does not block a sale, since 4200 is accepted on a lot with a reserve
// of 5000. Values out of range are an InvalidArgument even when there is a bid to fall back on.
INSTANTIATE_TEST_SUITE_P(
    Table, Sale,
    ::testing::Values(
        SaleCase{"defaults_to_current_bid", 4200, {LotStatus::Sold, std::nullopt, "Ann"}, std::nullopt, 4200},
        SaleCase{"zero_means_current_bid", 4200, {LotStatus::Sold, 0, std::nullopt}, std::nullopt, 4200},
        SaleCase{"explicit_amount_wins", 4200, {LotStatus::Sold, 9900, "Bob"}, std::nullopt, 9900},
        SaleCase{"explicit_amount_without_bids", std::nullopt, {LotStatus::Sold, 500, std::nullopt}, std::nullopt, 500},
        SaleCase{"no_bids_no_amount", std::nullopt, {LotStatus::Sold, std::nullopt, "Ann"}, ErrorKind::Conflict, {}},
        SaleCase{"no_bids_zero_amount", std::nullopt, {LotStatus::Sold, 0, std::nullopt}, ErrorKind::Conflict, {}},
        SaleCase{"negative_amount", 4200, {LotStatus::Sold, -1, std::nullopt}, ErrorKind::InvalidArgument},
        SaleCase{
            "amount_above_ceiling", 4200, {LotStatus::Sold, kMaxMoney + 1, std::nullopt}, ErrorKind::InvalidArgument},
        SaleCase{"winner_name_too_long",
                 4200,
                 {LotStatus::Sold, std::nullopt, repeat("n", 201)},
                 ErrorKind::InvalidArgument}),
    [](const auto& info) { return info.param.name; });

// ---- patches -------------------------------------------------------------------

struct PatchCase {
  std::string name;
  LotStatus status;
  // Fills in an empty patch. Fields that can be cleared hold an optional within an optional:
  // leaving the outer one empty means unchanged, while setting it to an empty inner one means
  // clear the value.
  std::function<void(LotPatch&)> build;
  std::optional<ErrorKind> error;
  std::vector<std::string> fields;  // the named fields of the error
  // Compared only for accepted patches, so refused rows can leave it at the default.
  LotStatus status_after = LotStatus::Draft;
};
void PrintTo(const PatchCase& c, std::ostream* out) { *out << c.name; }

class Patch : public ::testing::TestWithParam<PatchCase> {};

// V is the lot's field type and P the type inside the patch's optional. A patch that clears the
// reserve has set engaged around an empty value, so after is expected to be empty too, not equal
// to before.
template <class V, class P>
void expect_field(const char* name, const V& after, const V& before, const std::optional<P>& set) {
  if (set) {
    EXPECT_EQ(after, V(*set)) << name;
  } else {
    EXPECT_EQ(after, before) << name;
  }
}

// The original lot stays const and serves as the baseline for every field the patch leaves out.
TEST_P(Patch, AppliesOrRefuses) {
  const PatchCase& c = GetParam();
  const Lot lot = lot_in(c.status);
  LotPatch patch;
  c.build(patch);
  const auto patched = apply_patch(lot, patch, kNow);
  if (c.error) {
    ASSERT_FALSE(patched.has_value());
    EXPECT_EQ(patched.error().kind, *c.error);
    EXPECT_EQ(field_names(patched.error()), c.fields);
    return;
  }
  ASSERT_TRUE(patched.has_value()) << patched.error().message;
  EXPECT_EQ(patched->status, c.status_after);
  // Holds for an empty patch as well, which changes nothing else.
  EXPECT_EQ(patched->updated_at, kNow);
  EXPECT_EQ(patched->created_at, lot.created_at);
  EXPECT_EQ(patched->lot_number, lot.lot_number);
  // What the patch sets is taken; what it leaves out stays as it was.
  expect_field("title", patched->title, lot.title, patch.title);
  expect_field("description", patched->description, lot.description, patch.description);
  expect_field("platform", patched->platform, lot.platform, patch.platform);
  expect_field("startingPrice", patched->starting_price, lot.starting_price, patch.starting_price);
  expect_field("reservePrice", patched->reserve_price, lot.reserve_price, patch.reserve_price);
  expect_field("scheduledAt", patched->scheduled_at, lot.scheduled_at, patch.scheduled_at);
  expect_field("itemCount", patched->item_count, lot.item_count, patch.item_count);
}

// Sets each patchable field to something other than lot_in() holds, with the reserve cleared
// instead of replaced.
void everything(LotPatch& p) {
  p.title = "New title";
  p.description = std::optional<std::string>("New description");
  p.platform = Platform::Pellora;
  p.starting_price = 1;
  p.reserve_price = std::optional<Cents>();
  p.scheduled_at = std::optional<TimeMs>(kNow + 99);
  p.item_count = 9;
}
// Uses the fields that stay editable in every status; the description is cleared here, not merely
// left out.
void descriptive(LotPatch& p) {
  p.title = "Corrected";
  p.description = std::optional<std::string>();
  p.item_count = 4;
}
// Each value differs from the one in lot_in(), as it must, because resending an equal value is not
// refused.
void locked_terms(LotPatch& p) {
  p.platform = Platform::Other;
  p.starting_price = 1;
  p.reserve_price = std::optional<Cents>();
  p.scheduled_at = std::optional<TimeMs>();
}
void same_terms(LotPatch& p) {  // the values lot_in() already holds
  p.platform = Platform::Hibid;
  p.starting_price = 1000;
  p.reserve_price = std::optional<Cents>(5000);
  p.scheduled_at = std::optional<TimeMs>(kNow + 3'600'000);
  // A real change beside the resent terms, so the test also shows that unchanged terms do not hold
  // up the rest of the patch.
  p.title = "Resent";
}
// The fields are set in a different order from the one the error reports: title, reservePrice,
// itemCount.
void bad_values(LotPatch& p) {
  p.title = "   ";
  p.item_count = 0;
  p.reserve_price = std::optional<Cents>(-1);
}

// Listed in the order in which the Conflict error names them.
const std::vector<std::string> kLockedFields = {"platform", "startingPrice", "reservePrice", "scheduledAt"};

std::vector<PatchCase> patch_cases() {
  using S = LotStatus;
  // A new date decides the status before a lot goes live. A Draft whose date moves from kNow +
  // 3'600'000 to kNow becomes Scheduled, but resending the same date leaves it a Draft. A
  // Scheduled lot that loses its date falls back to Draft, and one that gets another date stays
  // Scheduled.
  std::vector<PatchCase> cases = {
      {"draft_changes_everything", S::Draft, everything, {}, {}, S::Scheduled},
      {"scheduled_changes_everything", S::Scheduled, everything, {}, {}, S::Scheduled},
      {"draft_gains_a_date",
       S::Draft,
       [](LotPatch& p) { p.scheduled_at = std::optional<TimeMs>(kNow); },
       {},
       {},
       S::Scheduled},
      {"draft_keeps_draft_when_date_resent",
       S::Draft,
       [](LotPatch& p) { p.scheduled_at = std::optional<TimeMs>(kNow + 3'600'000); },
       {},
       {},
       S::Draft},
      {"draft_clears_its_date",
       S::Draft,
       [](LotPatch& p) { p.scheduled_at = std::optional<TimeMs>(); },
       {},
       {},
       S::Draft},
      {"scheduled_loses_its_date",
       S::Scheduled,
       [](LotPatch& p) { p.scheduled_at = std::optional<TimeMs>(); },
       {},
       {},
       S::Draft},
      {"scheduled_moves_its_date",
       S::Scheduled,
       [](LotPatch& p) { p.scheduled_at = std::optional<TimeMs>(kNow); },
       {},
       {},
       S::Scheduled},
      {"empty_patch_touches_only_updated_at", S::Live, [](LotPatch&) {}, {}, {}, S::Live},
      {"bad_values_all_named",
       S::Draft,
       bad_values,
       ErrorKind::InvalidArgument,
       {"title", "reservePrice", "itemCount"}},
      {"bad_values_before_status_conflict",
       S::Sold,
       [](LotPatch& p) {
         // Zero items is a bad value, and the new price would be a Conflict on a Sold lot. The
         // expected error names only itemCount, so values are checked before the status.
         p.item_count = 0;
         p.starting_price = 1;
       },
       ErrorKind::InvalidArgument,
       {"itemCount"}},
      {"scheduled_at_out_of_range",
       S::Draft,
       [](LotPatch& p) { p.scheduled_at = std::optional<TimeMs>(-5); },
       ErrorKind::InvalidArgument,
       {"scheduledAt"}},
  };
  // From Live onwards the terms are locked, so these four statuses share the same four cases, 16
  // rows in all, and an accepted patch leaves the status alone.
  for (S status : {S::Live, S::Ended, S::Sold, S::NoSale}) {
    // The prefix has to be cleaned here, because the name is later handed to gtest unchanged.
    const std::string name = test_name(std::string(to_string(status)));
    cases.push_back({name + "_edits_description_fields", status, descriptive, {}, {}, status});
    cases.push_back({name + "_resends_unchanged_terms", status, same_terms, {}, {}, status});
    cases.push_back({name + "_refuses_new_terms", status, locked_terms, ErrorKind::Conflict, kLockedFields});
    // Only the term that really changes is named, not the whole list of locked fields.
    cases.push_back({name + "_refuses_new_price_alone",
                     status,
                     [](LotPatch& p) { p.starting_price = 1; },
                     ErrorKind::Conflict,
                     {"startingPrice"}});
  }
  return cases;
}

// Names are passed on as they are, so each row needs a unique one made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Patch, ::testing::ValuesIn(patch_cases()),
                         [](const auto& info) { return info.param.name; });

// Patches trim titles as new lots do. A Live lot serves because its title may still be edited.
TEST(PatchTitle, IsTrimmed) {
  LotPatch patch;
  patch.title = "\t Lamp  ";
  const auto patched = apply_patch(lot_in(LotStatus::Live), patch, kNow);
  ASSERT_TRUE(patched.has_value());
  EXPECT_EQ(patched->title, "Lamp");
}

// ---- bids ------------------------------------------------------------------------

struct BidCase {
  std::string name;
  LotStatus status;
  std::optional<Cents> current_bid;
  // The braces in the rows give, in order, bidder id, bidder name, amount, automatic flag and bid
  // time; an empty time means the bid is stamped with the time passed in.
  NewBid bid;
  std::optional<ErrorKind> error;
  // Empty when the lot's status is the reason for the refusal, since no field of the bid is then
  // at fault.
  std::vector<std::string> fields;
};
void PrintTo(const BidCase& c, std::ostream* out) { *out << c.name; }

class PlaceBid : public ::testing::TestWithParam<BidCase> {};

TEST_P(PlaceBid, AcceptsOnlyBidsThatLead) {
  const BidCase& c = GetParam();
  Lot lot = lot_in(c.status);  // starting price 10.00
  lot.current_bid = c.current_bid;
  // Keeps the count in line with the bid: a lot with a current bid must have had bids. Starting
  // from 2 also shows that the count is raised by one, not set to 1.
  lot.bid_count = c.current_bid ? 2 : 0;
  const auto outcome = apply_bid(lot, c.bid, kNow);
  if (c.error) {
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().kind, *c.error);
    EXPECT_EQ(field_names(outcome.error()), c.fields);
    return;
  }
  ASSERT_TRUE(outcome.has_value()) << outcome.error().message;
  EXPECT_EQ(outcome->lot.current_bid, c.bid.amount);
  EXPECT_EQ(outcome->lot.bid_count, lot.bid_count + 1);
  EXPECT_EQ(outcome->lot.updated_at, kNow);
  EXPECT_EQ(outcome->lot.status, LotStatus::Live);
  // The new bid copies the lot's id, number and platform, and is marked as winning, since an
  // accepted bid leads.
  const Bid& bid = outcome->bid;
  EXPECT_EQ(bid.lot_id, lot.id);
  EXPECT_EQ(bid.lot_number, lot.lot_number);
  EXPECT_EQ(bid.platform, lot.platform);
  EXPECT_EQ(bid.amount, c.bid.amount);
  EXPECT_EQ(bid.bid_at, c.bid.bid_at.value_or(kNow));
  EXPECT_EQ(bid.bidder_name, c.bid.bidder_name);
  EXPECT_EQ(bid.is_auto_bid, c.bid.is_auto_bid);
  EXPECT_TRUE(bid.is_winning);
}

// The first bid may equal the starting price: 1000 passes and 999 is a Conflict. Later bids must
// exceed the current one: against 2000, 2001 passes and 2000 does not. The reserve of 5000 does
// not count, as a bid of 1000 is accepted. In the rows for other statuses 5000 would lead, so only
// the status can refuse it. An amount of 0 is an InvalidArgument, and bad fields are reported
// before the status, as the last row shows on a Draft.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaceBid,
    ::testing::Values(
        BidCase{"first_bid_at_starting_price",
                LotStatus::Live,
                std::nullopt,
                {"buyer1", "Ann", 1000, false, {}},
                std::nullopt,
                {}},
        BidCase{"beats_current_bid",
                LotStatus::Live,
                2000,
                {"buyer1", std::nullopt, 2001, true, kNow - 5},
                std::nullopt,
                {}},
        BidCase{
            "bidder_id_100", LotStatus::Live, std::nullopt, {repeat("b", 100), {}, 5000, false, {}}, std::nullopt, {}},
        BidCase{"below_starting_price",
                LotStatus::Live,
                std::nullopt,
                {"buyer1", {}, 999, false, {}},
                ErrorKind::Conflict,
                {"amount"}},
        BidCase{"equal_to_current_bid",
                LotStatus::Live,
                2000,
                {"buyer1", {}, 2000, false, {}},
                ErrorKind::Conflict,
                {"amount"}},
        BidCase{"below_current_bid",
                LotStatus::Live,
                2000,
                {"buyer1", {}, 1500, false, {}},
                ErrorKind::Conflict,
                {"amount"}},
        BidCase{"on_draft", LotStatus::Draft, std::nullopt, {"buyer1", {}, 5000, false, {}}, ErrorKind::Conflict, {}},
        BidCase{"on_scheduled",
                LotStatus::Scheduled,
                std::nullopt,
                {"buyer1", {}, 5000, false, {}},
                ErrorKind::Conflict,
                {}},
        BidCase{"on_ended", LotStatus::Ended, 2000, {"buyer1", {}, 5000, false, {}}, ErrorKind::Conflict, {}},
        BidCase{"on_sold", LotStatus::Sold, 2000, {"buyer1", {}, 5000, false, {}}, ErrorKind::Conflict, {}},
        BidCase{"on_no_sale", LotStatus::NoSale, 2000, {"buyer1", {}, 5000, false, {}}, ErrorKind::Conflict, {}},
        BidCase{"blank_bidder",
                LotStatus::Live,
                std::nullopt,
                {"  ", {}, 5000, false, {}},
                ErrorKind::InvalidArgument,
                {"bidderId"}},
        BidCase{"bidder_id_101",
                LotStatus::Live,
                std::nullopt,
                {repeat("b", 101), {}, 5000, false, {}},
                ErrorKind::InvalidArgument,
                {"bidderId"}},
        BidCase{"bidder_name_201",
                LotStatus::Live,
                std::nullopt,
                {"b", repeat("n", 201), 5000, false, {}},
                ErrorKind::InvalidArgument,
                {"bidderName"}},
        BidCase{"zero_amount",
                LotStatus::Live,
                std::nullopt,
                {"b", {}, 0, false, {}},
                ErrorKind::InvalidArgument,
                {"amount"}},
        BidCase{"amount_above_ceiling",
                LotStatus::Live,
                std::nullopt,
                {"b", {}, kMaxMoney + 1, false, {}},
                ErrorKind::InvalidArgument,
                {"amount"}},
        BidCase{"field_errors_all_named_before_status",
                LotStatus::Draft,
                std::nullopt,
                {"", repeat("n", 201), -3, false, -1},
                ErrorKind::InvalidArgument,
                {"bidderId", "bidderName", "amount", "bidAt"}}),
    [](const auto& info) { return info.param.name; });

// Bids exactly the starting price, the lowest amount accepted, so that nothing but the padded
// bidder id is being tested.
TEST(PlaceBidBidder, IsTrimmed) {
  const auto outcome = apply_bid(lot_in(LotStatus::Live), {" buyer9\n", std::nullopt, 1000, false, {}}, kNow);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->bid.bidder_id, "buyer9");
}

}  // namespace
}  // namespace gavelry::domain
