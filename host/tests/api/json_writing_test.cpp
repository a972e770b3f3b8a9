/*
 * Compares the JSON written for lots, listings, bids and statistics with whole expected texts, so
 * the order and names of members and the form of numbers and times are pinned along with the
 * values. The lot and statistics tests share full_lot(), and the test of absent values clears
 * members on its own copy. Adding a member to the output therefore means changing the expected
 * texts here.
 */
#include <gtest/gtest.h>

#include "api/json_writing.hpp"

namespace gavelry::api {
namespace {

using domain::Bid;
using domain::Lot;
using domain::LotStatus;
using domain::Platform;

// A lot with its optional values set. Money is in cents and times are milliseconds since 1970 in
// UTC; each value is picked for how it is written.
Lot full_lot() {
  Lot lot;
  lot.id = 7;
  lot.lot_number = "AL-20261215-0001";
  lot.platform = Platform::Pellora;
  lot.title = "Tool pallet";
  lot.description = "Mixed \"hand\" tools";
  lot.item_count = 3;
  // Cents become a decimal number without trailing zeros: 4528050 is written 45280.5, and the 29
  // below 0.29.
  lot.starting_price = 4528050;
  lot.reserve_price = 1999;
  lot.current_bid = 29;
  lot.bid_count = 2;
  lot.status = LotStatus::NoSale;
  lot.scheduled_at = 1797345000000;
  // A leap day with 123 milliseconds, which the written time must keep.
  lot.created_at = 1709208000123;
  lot.updated_at = 1797345000001;
  // Zero but present, so it is written as 0; only an absent bid is left out.
  lot.winning_bid = 0;
  lot.winner_name = "Ann";
  lot.started_at = 1797345000001;  // analytics only: never on the wire
  lot.ended_at = 1797345000002;    // likewise
  lot.photo_count = 4;
  lot.cover_photo_id = 31;
  lot.listing_type = domain::ListingType::BuyNow;
  lot.buy_now_price = 2500;
  lot.quantity = 3;
  lot.listings = {
      {.platform = Platform::Whatnot, .lot_number = "AL-20261215-0001", .category = "Toys > Lego",
       .shipping_profile = "1-2 lbs", .exported_at = 1797345000000, .export_hash = "ab12"},
      {.platform = Platform::Hibid, .lot_number = "202612150001", .condition = "Used", .listing_id = "H-9"},
  };
  return lot;
}

TEST(JsonWriting, LotWithEveryField) {
  // Ids are written as strings, "7" and "31", while counts and money are numbers.
  EXPECT_EQ(lot_json(full_lot()).dump(),
            R"({"id":"7","lotId":"AL-20261215-0001","platform":"PELLORA","title":"Tool pallet",)"
            R"("description":"Mixed \"hand\" tools","itemCount":3,"startingPrice":45280.5,"reservePrice":19.99,)"
            R"("currentBid":0.29,"bidCount":2,"status":"NO_SALE","scheduledAt":"2026-12-15T14:30:00.000Z",)"
            R"("createdAt":"2024-02-29T12:00:00.123Z","updatedAt":"2026-12-15T14:30:00.001Z","winningBid":0,)"
            R"("winnerName":"Ann","photoCount":4,"coverPhotoId":"31","listingType":"BUY_NOW","buyNowPrice":25,)"
            R"("quantity":3,"listings":[{"platform":"WHATNOT","lotNumber":"AL-20261215-0001",)"
            R"("category":"Toys > Lego","shippingProfile":"1-2 lbs","exportedAt":"2026-12-15T14:30:00.000Z",)"
            R"("exportHash":"ab12"},{"platform":"HIBID","lotNumber":"202612150001","condition":"Used",)"
            R"("listingId":"H-9"}]})");
}

TEST(JsonWriting, LotLeavesOutAbsentValues) {
  Lot lot = full_lot();
  lot.description.reset();
  lot.reserve_price.reset();
  lot.current_bid.reset();
  lot.scheduled_at.reset();
  lot.winning_bid.reset();
  lot.winner_name.reset();
  // Not optional: a zero count and an empty list of listings are still written.
  lot.photo_count = 0;
  lot.cover_photo_id.reset();
  lot.listing_type.reset();
  lot.buy_now_price.reset();
  lot.quantity.reset();
  lot.listings.clear();
  lot.status = LotStatus::Draft;
  // Whole dollars are written without a decimal point: 1200 cents give 12.
  lot.starting_price = 1200;
  EXPECT_EQ(lot_json(lot).dump(),
            R"({"id":"7","lotId":"AL-20261215-0001","platform":"PELLORA","title":"Tool pallet","itemCount":3,)"
            R"("startingPrice":12,"bidCount":2,"status":"DRAFT","createdAt":"2024-02-29T12:00:00.123Z",)"
            R"("updatedAt":"2026-12-15T14:30:00.001Z","photoCount":0,"listings":[]})");
}

TEST(JsonWriting, AListingsOwnTextAspectsInTheirOrderAndReserveChoice) {
  // Type stands before Brand on purpose: a writer that sorted the aspects by name would fail here.
  // The accented name must come out as plain UTF-8, not escaped.
  domain::Listing listing{.platform = Platform::Ebay,
                          .lot_number = "AL-20261215-0001",
                          .listing_id = "1100",
                          .title = "Nikon F3 body",
                          .description = "Tested.\nNo lens.",
                          .aspects = {{"Type", "SLR"}, {"Brand", "Nikon"}, {"Année", "1980"}},
                          .without_reserve = true,
                          .exported_at = 1797345000000};
  EXPECT_EQ(listing_json(listing).dump(),
            R"({"platform":"EBAY","lotNumber":"AL-20261215-0001","listingId":"1100","title":"Nikon F3 body",)"
            R"("description":"Tested.\nNo lens.","aspects":{"Type":"SLR","Brand":"Nikon","Année":"1980"},)"
            R"("withoutReserve":true,"exportedAt":"2026-12-15T14:30:00.000Z"})");
  // Absent, none and false are left out, as every absent member is.
  listing.title.reset();
  listing.description.reset();
  listing.aspects.clear();
  listing.without_reserve = false;
  EXPECT_EQ(listing_json(listing).dump(),
            R"({"platform":"EBAY","lotNumber":"AL-20261215-0001","listingId":"1100",)"
            R"("exportedAt":"2026-12-15T14:30:00.000Z"})");
}

TEST(JsonWriting, BidCarriesTheLotNumber) {
  // The lot's number, not its id 7, must appear as lotId. A time of 0 is a real time and is
  // written as the start of 1970.
  const Bid bid_with_name{.id = 12, .lot_id = 7, .lot_number = "AL-20261215-0001", .bidder_id = "b-9",
                          .bidder_name = "Bo", .platform = Platform::Whatnot, .amount = 110, .bid_at = 0,
                          .is_winning = true, .is_auto_bid = false};
  Bid bid = bid_with_name;
  EXPECT_EQ(bid_json(bid).dump(),
            R"({"id":"12","lotId":"AL-20261215-0001","bidderId":"b-9","bidderName":"Bo","platform":"WHATNOT",)"
            R"("amount":1.1,"bidAt":"1970-01-01T00:00:00.000Z","isWinning":true,"isAutoBid":false})");
  bid.bidder_name.reset();
  EXPECT_FALSE(bid_json(bid).contains("bidderName"));
}

TEST(JsonWriting, AverageSalePriceRoundsToTheCent) {
  // Halves round up, so 1/2 gives 1 and 3/2 gives 2, while 5/4 gives 1. Nothing sold gives 0
  // instead of a division by zero, even with revenue. The largest revenue over one sale must come
  // back unchanged, which doubling it on the way would overflow.
  const struct {
    domain::Cents revenue;
    std::int64_t sold;
    domain::Cents average;
  } cases[] = {
      {0, 0, 0}, {500, 0, 0}, {1000, 4, 250}, {1000, 3, 333}, {200, 3, 67}, {1, 2, 1}, {3, 2, 2}, {5, 4, 1},
      {std::numeric_limits<std::int64_t>::max(), 1, std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(average_sale_price(c.revenue, c.sold), c.average) << c.revenue << "/" << c.sold;
}

TEST(JsonWriting, StatsHoldEveryEnumerationKey) {
  domain::Stats stats;
  stats.lots_created_today = 1;
  stats.bids_today = 2;
  stats.active_lots = 3;
  stats.total_lots = 4;
  stats.total_bids = 5;
  stats.total_sold = 3;
  stats.total_no_sale = 6;
  // Over three sold lots this is 33333.33 cents, rounded to 33333 and written as 333.33.
  stats.total_revenue = 100000;
  stats.by_status[4] = 3;    // SOLD
  stats.by_platform[static_cast<std::size_t>(Platform::Hibid)] = 4;
  // The expected text takes this part from lot_json(), so only its place in the statistics is
  // tested here.
  stats.recent_lots = {full_lot()};
  EXPECT_EQ(stats_json(stats).dump(),
            R"({"lotsCreatedToday":1,"bidsToday":2,"activeLots":3,"totalLots":4,"totalBids":5,"totalSold":3,)"
            R"("totalNoSale":6,"totalRevenue":1000,"averageSalePrice":333.33,)"
            R"("byStatus":{"DRAFT":0,"SCHEDULED":0,"LIVE":0,"ENDED":0,"SOLD":3,"NO_SALE":0},)"
            R"("byPlatform":{"WHATNOT":0,"EBAY":0,"HIBID":4,"PROXIBID":0,"PELLORA":0,"OTHER":0},)"
            R"("recentLots":[)" + lot_json(full_lot()).dump() + R"(],"recentBids":[]})");
}

}  // namespace
}  // namespace gavelry::api
