/*
 * Checks the readers that turn JSON request bodies into lots, patches, status changes, bids and
 * photo orders. Most tests go through `read`, which parses the text to a JsonObject and hands it
 * to a reader; the reader gives either the typed value or an error with a list of field faults.
 * Accepted bodies are checked member by member or against a whole expected value, refused ones
 * mainly by the faulted fields in order. Dollars come out as cents, and times as milliseconds
 * since 1970 in UTC.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <type_traits>
#include <vector>

#include "api/field_reader.hpp"
#include "api/request_bodies.hpp"
#include "domain/field_limits.hpp"
#include "api/photo_order.hpp"
#include "../time_zone.hpp"

namespace gavelry::api {
namespace {

using domain::LotStatus;
using domain::Platform;

// The body as `reader` reads it; a local time in the machine's zone, which
// TimeZone sets through TZ.
template <class Read>
auto read(Read reader, std::string_view text) {
  // EXPECT does not stop the test: a text that is no JSON object is reported here, and the reader
  // then runs on an empty object instead of a missing one.
  const auto object = read_json_object(text);
  EXPECT_TRUE(object) << text << ": " << object.error().message;
  const JsonObject body = object ? *object : JsonObject{};
  // A reader that takes a LocalTime gets the machine's; the others get the body alone. `if
  // constexpr` drops the branch that does not fit, which would not compile. `Read` is deduced from
  // the function's name, so a reader passed here must not be overloaded.
  if constexpr (std::is_invocable_v<Read, const JsonObject&, const domain::LocalTime&>) {
    return reader(body, domain::system_local_time());
  } else {
    return reader(body);
  }
}

// A success gives an empty list, so a body that is wrongly accepted fails the comparison with its
// expected fields, and error() is not called on it.
template <class T>
std::vector<std::string> fault_fields(const Result<T>& result) {
  std::vector<std::string> fields;
  if (!result) {
    for (const auto& f : result.error().fields) fields.push_back(f.field);
  }
  return fields;
}

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(NewLotBody, ReadsMinimalAndFullBodies) {
  const auto minimal = read(read_new_lot, R"({"title":"Pallet","platform":"HIBID","startingPrice":12})");
  ASSERT_TRUE(minimal) << minimal.error().message;
  EXPECT_EQ(minimal->title, "Pallet");
  EXPECT_EQ(minimal->platform, Platform::Hibid);
  // 12 dollars are 1200 cents. The item count was not sent and falls back to 1, while the other
  // absent fields stay unset.
  EXPECT_EQ(minimal->starting_price, 1200);
  EXPECT_EQ(minimal->item_count, 1);
  EXPECT_FALSE(minimal->description || minimal->reserve_price || minimal->scheduled_at);

  const auto full = read(read_new_lot, R"({"title":"Tools","description":"","platform":"OTHER","startingPrice":0.29,
      "reservePrice":19.99,"scheduledAt":"2026-12-15T14:30:00Z","itemCount":3})");
  ASSERT_TRUE(full) << full.error().message;
  // An empty description is a value of its own and stays set, unlike the null one in the next
  // test.
  EXPECT_EQ(full->description, "");
  EXPECT_EQ(full->starting_price, 29);
  EXPECT_EQ(full->reserve_price, 1999);
  // 2026-12-15T14:30:00Z in milliseconds; the other time tests write the same instant in other
  // ways.
  EXPECT_EQ(full->scheduled_at, 1797345000000);
  EXPECT_EQ(full->item_count, 3);
}

TEST(NewLotBody, NullOptionalFieldsAreLeftOut) {
  const auto lot = read(read_new_lot, R"({"title":"T","platform":"WHATNOT","startingPrice":1,
      "description":null,"reservePrice":null,"scheduledAt":null,"itemCount":null})");
  ASSERT_TRUE(lot) << lot.error().message;
  EXPECT_FALSE(lot->description || lot->reserve_price || lot->scheduled_at);
  EXPECT_EQ(lot->item_count, 1);
}

TEST(NewLotBody, ScheduledAtWithoutZoneIsLocalTime) {
  // The zone must be set before the body is read and stay in scope until then. Kolkata is 5:30
  // ahead of UTC, so 20:00 there is 14:30 UTC.
  testing::TimeZone zone("Asia/Kolkata");
  const auto lot =
      read(read_new_lot, R"({"title":"T","platform":"PELLORA","startingPrice":1,"scheduledAt":"2026-12-15T20:00"})");
  ASSERT_TRUE(lot) << lot.error().message;
  EXPECT_EQ(lot->scheduled_at, 1797345000000);  // 14:30 UTC
}

TEST(RequestBodies, LocalTimesAreReadInTheZoneGivenWhateverTheMachinesIs) {
  testing::TimeZone machine("America/New_York");
  // The two zones disagree on purpose: 20:00 is 14:30 UTC at 5:30 ahead, but 01:00 UTC the next
  // day in New York. A reader that used the machine's zone would miss the expected value by 10:30
  // hours.
  const testing::TestZone ahead(std::chrono::minutes{5 * 60 + 30});
  const auto object = [](std::string_view text) {
    auto read = read_json_object(text);
    EXPECT_TRUE(read) << text;
    return read ? std::move(*read) : JsonObject{};
  };
  const auto lot =
      read_new_lot(object(R"({"title":"T","platform":"HIBID","startingPrice":1,"scheduledAt":"2026-12-15T20:00"})"),
                   ahead);
  ASSERT_TRUE(lot) << lot.error().message;
  EXPECT_EQ(lot->scheduled_at, 1797345000000);  // 14:30 UTC
  const auto patch = read_lot_patch(object(R"({"scheduledAt":"2026-12-15T20:00:00.5"})"), ahead);
  ASSERT_TRUE(patch) << patch.error().message;
  // The outer optional says that the member was sent, the inner that it was not null. Both must
  // hold before the double dereference below; the `.5` in the text adds 500 milliseconds.
  ASSERT_TRUE(patch->scheduled_at && *patch->scheduled_at);
  EXPECT_EQ(**patch->scheduled_at, 1797345000500);
  const auto bid = read_new_bid(object(R"({"bidderId":"b","amount":1,"bidAt":"2026-12-15T20:00"})"), ahead);
  ASSERT_TRUE(bid) << bid.error().message;
  EXPECT_EQ(bid->bid_at, 1797345000000);
}

TEST(NewLotBody, ReportsEveryOffendingFieldAtOnce) {
  const auto lot = read(read_new_lot, R"({"title":"  ","description":5,"platform":"ETSY","startingPrice":"12.5",
      "reservePrice":-1,"scheduledAt":"tomorrow","itemCount":2.5,"color":"red"})");
  ASSERT_FALSE(lot);
  EXPECT_EQ(lot.error().kind, ErrorKind::InvalidArgument);
  // The vectors are compared whole, so the order counts as well as the wording. The reader must go
  // on after a fault: the unknown `color` is listed last, behind seven faults in known fields.
  const std::vector<FieldError> expected = {
      {"title", "must not be blank"},
      {"description", "must be a string"},
      {"platform", "must be one of WHATNOT, EBAY, HIBID, PROXIBID, PELLORA, OTHER"},
      {"startingPrice", "must be a number"},
      {"reservePrice", "must be from 0 to 1,000,000,000.00 dollars"},
      {"scheduledAt", "must be a date and time such as 2026-12-15T14:30 (local time) or 2026-12-15T14:30:00Z"},
      {"itemCount", "must be a whole number"},
      {"color", "is not a known field"},
  };
  EXPECT_EQ(lot.error().fields, expected);
}

TEST(NewLotBody, EachErrorClassNamesItsField) {
  // The valid remainder of a body, so that a case which adds it is faulted only for the member it
  // tests.
  const std::string lot_with = R"("platform":"HIBID","startingPrice":1)";
  // A member given twice is one fault, whether it is known (`title`, `startingPrice`) or not
  // (`x`). Text is refused one character past its limit, at 201 for the title and 5001 for the
  // description. 1.005 is no whole number of cents, and numbers in quotes are not converted.
  // Platform names must match in case, and February 30 is refused although its digits have the
  // right form.
  const struct {
    std::string body;
    std::vector<std::string> fields;
  } cases[] = {
      {"{}", {"title", "platform", "startingPrice"}},
      {R"({"title":null,"platform":null,"startingPrice":null})", {"title", "platform", "startingPrice"}},
      {R"({"title":"","platform":"HIBID","startingPrice":1})", {"title"}},
      {R"({"title":"\t\n ","platform":"HIBID","startingPrice":1})", {"title"}},
      {R"({"title":7,"platform":"hibid","startingPrice":true})", {"title", "platform", "startingPrice"}},
      {R"({"title":"a","title":"b",)" + lot_with + "}", {"title"}},
      {R"({"title":"a",)" + lot_with + R"(,"x":1,"x":2,"id":"9"})", {"x", "id"}},
      {R"({"title":"a",)" + lot_with + R"(,"startingPrice":2})", {"startingPrice"}},
      {R"({"title":")" + repeat("\u00e9", 201) + R"(",)" + lot_with + "}", {"title"}},
      {R"({"title":"a","description":")" + repeat("x", 5001) + R"(",)" + lot_with + "}", {"description"}},
      {R"({"title":"a",)" + lot_with + R"(,"reservePrice":1.005})", {"reservePrice"}},
      {R"({"title":"a",)" + lot_with + R"(,"reservePrice":1e300})", {"reservePrice"}},
      {R"({"title":"a",)" + lot_with + R"(,"reservePrice":"5"})", {"reservePrice"}},
      {R"({"title":"a",)" + lot_with + R"(,"reservePrice":[5]})", {"reservePrice"}},
      {R"({"title":"a",)" + lot_with + R"(,"itemCount":0})", {"itemCount"}},
      {R"({"title":"a",)" + lot_with + R"(,"itemCount":"2"})", {"itemCount"}},
      {R"({"title":"a",)" + lot_with + R"(,"itemCount":1000001})", {"itemCount"}},
      {R"({"title":"a",)" + lot_with + R"(,"scheduledAt":1797345000000})", {"scheduledAt"}},
      {R"({"title":"a",)" + lot_with + R"(,"scheduledAt":"2026-02-30T10:00"})", {"scheduledAt"}},
  };
  for (const auto& c : cases) EXPECT_EQ(fault_fields(read(read_new_lot, c.body)), c.fields) << c.body;
}

TEST(NewLotBody, LimitsCountCodePointsNotBytes) {
  const std::string body = R"({"title":")" + repeat("\u00e9", 200) + R"(","platform":"HIBID","startingPrice":1})";
  const auto lot = read(read_new_lot, body);
  ASSERT_TRUE(lot) << lot.error().message;
  // Each of the 200 characters takes two bytes in UTF-8. A limit that counted bytes would see 400
  // and refuse a title that is just long enough.
  EXPECT_EQ(lot->title.size(), 400u);
}

TEST(NewLotBody, NumbersKeepTheirWrittenPrecision) {
  // The decimal text must be turned into cents exactly. As a double, 0.29 times 100 is slightly
  // below 29, and cutting off the fraction would give 28; 1.15, 19.99 and 4.35 fall short in the
  // same way. An exponent is allowed: 1e2 dollars are 10000 cents.
  const struct {
    std::string_view price;
    domain::Cents cents;
  } cases[] = {{"0.29", 29}, {"1.15", 115}, {"19.99", 1999}, {"1e2", 10000}, {"-0", 0}, {"4.35", 435}, {"1.10", 110}};
  for (const auto& c : cases) {
    const auto lot =
        read(read_new_lot, R"({"title":"a","platform":"HIBID","startingPrice":)" + std::string(c.price) + "}");
    ASSERT_TRUE(lot) << c.price << ": " << lot.error().message;
    EXPECT_EQ(lot->starting_price, c.cents) << c.price;
  }
}

TEST(NewLotBody, AFloodOfUnknownMembersGivesAShortAnswer) {
  std::string body = R"({"title":"a","platform":"HIBID","startingPrice":1)";
  for (int i = 0; i < 5000; ++i) body += ",\"u" + std::to_string(i) + "\":0";
  body += "}";
  const auto lot = read(read_new_lot, body);
  ASSERT_FALSE(lot);
  // 5000 unknown members would be 5000 faults; the list stops at kMaxFaults, so the size of the
  // answer does not grow with the body.
  EXPECT_EQ(lot.error().fields.size(), FieldFaults::kMaxFaults);
}

TEST(LotPatchBody, AbsentLeavesAloneNullClearsOptionals) {
  const auto empty = read(read_lot_patch, "{}");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->title || empty->description || empty->platform || empty->starting_price ||
               empty->reserve_price || empty->scheduled_at || empty->item_count);

  const auto cleared = read(read_lot_patch, R"({"description":null,"reservePrice":null,"scheduledAt":null})");
  ASSERT_TRUE(cleared) << cleared.error().message;
  // Set on the outside and empty within: the change is to clear the field. Compared with a plain
  // std::nullopt this would be the other case, a field that was not sent and is left alone.
  EXPECT_EQ(cleared->description, std::make_optional(std::optional<std::string>()));
  EXPECT_EQ(cleared->reserve_price, std::make_optional(std::optional<domain::Cents>()));
  EXPECT_EQ(cleared->scheduled_at, std::make_optional(std::optional<domain::TimeMs>()));
  EXPECT_FALSE(cleared->title || cleared->platform || cleared->starting_price || cleared->item_count);

  const auto set = read(read_lot_patch, R"({"title":"New","description":"d","platform":"PROXIBID",
      "startingPrice":2.5,"reservePrice":5,"scheduledAt":"2026-12-15T14:30:00Z","itemCount":4})");
  ASSERT_TRUE(set) << set.error().message;
  EXPECT_EQ(set->title, "New");
  EXPECT_EQ(set->description, std::optional<std::optional<std::string>>("d"));
  EXPECT_EQ(set->platform, Platform::Proxibid);
  EXPECT_EQ(set->starting_price, 250);
  EXPECT_EQ(set->reserve_price, std::optional<std::optional<domain::Cents>>(500));
  EXPECT_EQ(set->scheduled_at, std::optional<std::optional<domain::TimeMs>>(1797345000000));
  EXPECT_EQ(set->item_count, 4);
}

TEST(LotPatchBody, RequiredFieldsCannotBeCleared) {
  // These four have no empty state, so null is a fault here and not a way to clear them. `status`
  // is unknown to this reader; read_status_change takes it.
  const auto patch = read(read_lot_patch,
                          R"({"title":null,"platform":null,"startingPrice":null,"itemCount":null,"status":"LIVE"})");
  ASSERT_FALSE(patch);
  EXPECT_EQ(fault_fields(patch),
            (std::vector<std::string>{"title", "platform", "startingPrice", "itemCount", "status"}));
  EXPECT_EQ(patch.error().fields[0].message, "must not be null");
}

using Text = std::optional<std::optional<std::string>>;

TEST(LotPatchBody, ListingsCarryTheirOwnTextAspectsInOrderAndReserveChoice) {
  const auto patch = read(read_lot_patch, R"({"listings":[
      {"platform":"EBAY","title":" Nikon F3 ","description":null,"aspects":{"Type":"SLR","Brand":"Nikon"},
       "withoutReserve":true},
      {"platform":"HIBID","aspects":null,"withoutReserve":false},
      {"platform":"WHATNOT","aspects":{}}]})");
  ASSERT_TRUE(patch) << patch.error().message;
  // `Text(std::in_place)` sets the outer optional and leaves the inner one empty, which clears the
  // description; `Text(std::nullopt)` would mean that it was not sent. `Type` stands before
  // `Brand` as in the body, so an object sorted by key would fail. Null aspects and `{}` both give
  // a set but empty list, while an absent `withoutReserve` stays unset.
  const std::vector<domain::ListingPatch> expected = {
      {.platform = Platform::Ebay,
       .title = Text(" Nikon F3 "),  // trimmed by the rules, which check it
       .description = Text(std::in_place),
       .aspects = domain::Aspects{{"Type", "SLR"}, {"Brand", "Nikon"}},
       .without_reserve = true},
      {.platform = Platform::Hibid, .aspects = domain::Aspects{}, .without_reserve = false},
      {.platform = Platform::Whatnot, .aspects = domain::Aspects{}},
  };
  EXPECT_EQ(patch->listings, expected);
}

TEST(LotPatchBody, ListingMembersOfTheWrongKindNameTheirPlace) {
  // A fault's name is the path to the member, down to the single aspect: `Year` is a number and
  // `Lens` is null, and both are named because an aspect's value must be a string. Null is refused
  // for `withoutReserve`, though it clears a title or an aspect list.
  const struct {
    std::string listing;
    std::vector<std::string> fields;
  } cases[] = {
      {R"({"platform":"EBAY","title":7,"description":["x"]})", {"listings[0].title", "listings[0].description"}},
      {R"({"platform":"EBAY","aspects":["Brand","Nikon"]})", {"listings[0].aspects"}},
      {R"({"platform":"EBAY","aspects":"Brand: Nikon"})", {"listings[0].aspects"}},
      {R"({"platform":"EBAY","aspects":{"Brand":"Nikon","Year":1980,"Lens":null}})",
       {"listings[0].aspects.Year", "listings[0].aspects.Lens"}},
      {R"({"platform":"EBAY","withoutReserve":"yes"})", {"listings[0].withoutReserve"}},
      {R"({"platform":"EBAY","withoutReserve":null})", {"listings[0].withoutReserve"}},
      {R"({"platform":"EBAY","aspect":{}})", {"listings[0].aspect"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fault_fields(read(read_lot_patch, R"({"listings":[)" + c.listing + "]}")), c.fields) << c.listing;
  }
}

TEST(LotsListingsBody, ReadsEveryLotInOrder) {
  const auto lots = read(read_lots_listings, R"({"lots":[
      {"id":"12","listings":[{"platform":"EBAY","aspects":{"Brand":"Nikon"}}]},
      {"listings":[],"id":7}]})");
  ASSERT_TRUE(lots) << lots.error().message;
  // An id may come as a string or a number, and its place within the object does not matter. Empty
  // listings are accepted and give a patch with nothing to change.
  const std::vector<domain::LotListingsPatch> expected = {
      {12, {{.platform = Platform::Ebay, .aspects = domain::Aspects{{"Brand", "Nikon"}}}}},
      {7, {}},
  };
  EXPECT_EQ(*lots, expected);
}

TEST(LotsListingsBody, EachFaultNamesItsLotAndListing) {
  std::string thousand_and_one;
  // One entry past a thousand. The list is refused as a whole, under the single name `lots`, not
  // entry by entry.
  for (int i = 1; i <= 1001; ++i) thousand_and_one += (i > 1 ? "," : "") + std::string(R"({"id":"1","listings":[]})");
  // Indexes count from 0 and faults are gathered across the lots: in the first mixed case, 7 is no
  // object, the second entry lacks its id and the third its listings. An id is a whole number from
  // 1 up, and as text it has no leading zero, so `01` is refused. In the last case both paths
  // start at the second lot's second listing, since the first of each is sound.
  const struct {
    std::string body;
    std::vector<std::string> fields;
  } cases[] = {
      {"{}", {"lots"}},
      {R"({"lots":null})", {"lots"}},
      {R"({"lots":{"id":"1"}})", {"lots"}},
      {R"({"lots":[]})", {"lots"}},
      {R"({"lots":[)" + thousand_and_one + "]}", {"lots"}},
      {R"({"lots":[{"id":"1","listings":[]}],"ids":["1"]})", {"ids"}},
      {R"({"lots":[7,{"listings":[]},{"id":"1"}]})", {"lots[0]", "lots[1].id", "lots[2].listings"}},
      {R"({"lots":[{"id":"0","listings":[]},{"id":"01","listings":[]},{"id":-3,"listings":[]},)"
       R"({"id":"x","listings":[]},{"id":1.5,"listings":[]}]})",
       {"lots[0].id", "lots[1].id", "lots[2].id", "lots[3].id", "lots[4].id"}},
      {R"({"lots":[{"id":"1","listings":{"platform":"EBAY"}}]})", {"lots[0].listings"}},
      {R"({"lots":[{"id":"1","listings":[],"title":"x"}]})", {"lots[0].title"}},
      {R"({"lots":[{"id":"1","listings":[]},{"id":"2","listings":[{"platform":"EBAY"},)"
       R"({"platform":"ETSY","aspects":{"Year":1980},"exportHash":"x"}]}]})",
       {"lots[1].listings[1].platform", "lots[1].listings[1].aspects.Year", "lots[1].listings[1].exportHash"}},
  };
  for (const auto& c : cases) {
    const auto lots = read(read_lots_listings, c.body);
    // Cut to 200 characters, or a failure would print the whole body of 1001 lots.
    EXPECT_EQ(fault_fields(lots), c.fields) << c.body.substr(0, 200);
    // The EXPECT above lets the test go on, so the error is read only when there is one. Its
    // message is the same whichever field is at fault.
    if (!lots) {
      EXPECT_EQ(lots.error().message, domain::kChangeFaults);
    }
  }
}

TEST(StatusChangeBody, ReadsAndRefuses) {
  const auto sold = read(read_status_change, R"({"status":"SOLD","winningBid":45280.5,"winnerName":"Ann"})");
  ASSERT_TRUE(sold) << sold.error().message;
  EXPECT_EQ(sold->to, LotStatus::Sold);
  // 45280.5 dollars are 4528050 cents; one decimal place is enough.
  EXPECT_EQ(sold->winning_bid, 4528050);
  EXPECT_EQ(sold->winner_name, "Ann");

  const auto live = read(read_status_change, R"({"status":"NO_SALE"})");
  ASSERT_TRUE(live);
  EXPECT_EQ(live->to, LotStatus::NoSale);
  EXPECT_FALSE(live->winning_bid || live->winner_name);

  // The status must match in case. 0.001 dollars is less than a cent and is refused, not rounded
  // to 0. `to` is the name of the C++ member, not of the JSON one, and so is unknown here.
  const struct {
    std::string_view body;
    std::vector<std::string> fields;
  } cases[] = {
      {"{}", {"status"}},
      {R"({"status":"sold"})", {"status"}},
      {R"({"status":"SOLD","winningBid":"1"})", {"winningBid"}},
      {R"({"status":"SOLD","winningBid":0.001,"winnerName":5,"to":"SOLD"})", {"winningBid", "winnerName", "to"}},
  };
  for (const auto& c : cases) EXPECT_EQ(fault_fields(read(read_status_change, c.body)), c.fields) << c.body;
}

TEST(NewBidBody, ReadsAndRefuses) {
  const auto plain = read(read_new_bid, R"({"bidderId":"b-1","amount":10})");
  ASSERT_TRUE(plain) << plain.error().message;
  EXPECT_EQ(plain->bidder_id, "b-1");
  EXPECT_EQ(plain->amount, 1000);
  // Left out, the flag reads as false, while the name and the time stay unset.
  EXPECT_FALSE(plain->is_auto_bid);
  EXPECT_FALSE(plain->bidder_name || plain->bid_at);

  const auto full = read(read_new_bid, R"({"bidderId":"b-2","bidderName":"Bo","amount":0.01,"isAutoBid":true,)"
                                       R"("bidAt":"2026-12-15T14:30Z"})");
  ASSERT_TRUE(full) << full.error().message;
  EXPECT_EQ(full->bidder_name, "Bo");
  EXPECT_EQ(full->amount, 1);
  EXPECT_TRUE(full->is_auto_bid);
  EXPECT_EQ(full->bid_at, 1797345000000);

  // A bid must be more than nothing: 0 is refused, while the 0.01 above is taken as 1 cent.
  // `isWinning` is not for the sender to set and counts as an unknown member.
  const struct {
    std::string body;
    std::vector<std::string> fields;
  } cases[] = {
      {"{}", {"bidderId", "amount"}},
      {R"({"bidderId":"","amount":0})", {"bidderId", "amount"}},
      {R"({"bidderId":")" + repeat("b", 101) + R"(","amount":1})", {"bidderId"}},
      {R"({"bidderId":"b","bidderName":")" + repeat("n", 201) + R"(","amount":1})", {"bidderName"}},
      {R"({"bidderId":"b","amount":-5,"isAutoBid":"yes","bidAt":"now"})", {"amount", "isAutoBid", "bidAt"}},
      {R"({"bidderId":"b","amount":1,"isWinning":true})", {"isWinning"}},
  };
  for (const auto& c : cases) EXPECT_EQ(fault_fields(read(read_new_bid, c.body)), c.fields) << c.body;
}

}  // namespace
}  // namespace gavelry::api

namespace gavelry::api {
namespace {

TEST(PhotoOrderBody, ReadsIdsAsTheWireGivesThem) {
  const auto order = read_photo_order(R"({"order": ["12", 3, "9223372036854775807"]})");
  ASSERT_TRUE(order) << order.error().message;
  // The last id is the largest that fits in 64 signed bits. It must arrive exactly, which a detour
  // through a double would not allow.
  EXPECT_EQ(*order, (std::vector<domain::RecordId>{12, 3, 9223372036854775807}));
  // An empty order is a valid list, not a missing one.
  EXPECT_EQ(*read_photo_order(R"({"order": []})"), std::vector<domain::RecordId>{});
}

TEST(PhotoOrderBody, RefusesWhatIsNotAListOfIds) {
  // A text that is no JSON object has no field to name; any other fault falls on `order` once,
  // whichever entry is bad. 9223372036854775808 is one past the largest id. The 25 ids of the last
  // case are valid one by one, so it is their number that is refused.
  const struct {
    std::string_view body;
    bool names_order;  // 422 with the field; otherwise 400 without
  } cases[] = {
      {"not json", false},
      {"[1, 2]", false},
      {R"({"orders": ["1"]})", true},
      {R"({"order": "1,2"})", true},
      {R"({"order": ["1", null]})", true},
      {R"({"order": ["01"]})", true},
      {R"({"order": ["0"]})", true},
      {R"({"order": [-4]})", true},
      {R"({"order": [1.5]})", true},
      {R"({"order": ["9223372036854775808"]})", true},
      {R"({"order": [["1"]]})", true},
      {R"({"order": ["1","2","3","4","5","6","7","8","9","10","11","12","13","14","15","16","17","18","19","20","21","22","23","24","25"]})", true},
  };
  for (const auto& c : cases) {
    const auto order = read_photo_order(c.body);
    ASSERT_FALSE(order) << c.body;
    EXPECT_EQ(order.error().kind, ErrorKind::InvalidArgument) << c.body;
    EXPECT_EQ(order.error().fields.size(), c.names_order ? 1u : 0u) << c.body;
  }
}

}  // namespace
}  // namespace gavelry::api
