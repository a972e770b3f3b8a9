// The lots and bids exports' CSV: every column of a lot and of a bid.

#include <gtest/gtest.h>

#include "api/csv_export.hpp"

namespace gavelry::api {
namespace {

// Sets each exported column to a value that shows a rule of its format, and compares the whole
// text, so the order of the columns is fixed too.
TEST(CsvExport, LotAndBidWithEveryField) {
  domain::Lot lot;
  lot.id = 7;
  lot.lot_number = "AL-20261215-0001";
  lot.platform = domain::Platform::Pellora;
  lot.title = "Tool pallet";
  lot.description = "Mixed, \"hand\" tools";
  lot.item_count = 3;
  // Amounts are whole hundredths: 4528050 is written as 45280.50, and 29 as 0.29 with its leading
  // zero.
  lot.starting_price = 4528050;
  lot.reserve_price = 1999;
  lot.current_bid = 29;
  lot.bid_count = 2;
  lot.status = domain::LotStatus::Sold;
  // Milliseconds since 1970 in UTC; updated_at is one more and ends in .001Z.
  lot.scheduled_at = 1797345000000;
  lot.created_at = 1709208000123;
  lot.updated_at = 1797345000001;
  // Zero is a value and is written as 0.00, not as an empty cell.
  lot.winning_bid = 0;
  lot.winner_name = "@Ann";
  lot.started_at = 1;  // not exported
  lot.ended_at = 2;
  EXPECT_EQ(lots_csv({lot}),
            "id,lotId,platform,title,description,itemCount,startingPrice,reservePrice,currentBid,bidCount,status,"
            "scheduledAt,createdAt,updatedAt,winningBid,winnerName\r\n"
            "7,AL-20261215-0001,PELLORA,Tool pallet,\"Mixed, \"\"hand\"\" tools\",3,45280.50,19.99,0.29,2,SOLD,"
            "2026-12-15T14:30:00.000Z,2024-02-29T12:00:00.123Z,2026-12-15T14:30:00.001Z,0.00,'@Ann\r\n");

  domain::Bid bid;
  bid.id = 12;
  bid.lot_number = lot.lot_number;
  // The leading plus could start a formula, so the cell gets an apostrophe.
  bid.bidder_id = "+44 700";
  bid.bidder_name = "Bo, Jr.";
  bid.platform = domain::Platform::Whatnot;
  bid.amount = 100;
  bid.bid_at = 1797345000999;
  bid.is_winning = true;
  bid.is_auto_bid = true;
  EXPECT_EQ(bids_csv({bid}),
            "id,lotId,bidderId,bidderName,platform,amount,bidAt,isWinning,isAutoBid\r\n"
            "12,AL-20261215-0001,'+44 700,\"Bo, Jr.\",WHATNOT,1.00,2026-12-15T14:30:00.999Z,true,true\r\n");
  // Without bids the header row is still written.
  EXPECT_EQ(bids_csv({}), "id,lotId,bidderId,bidderName,platform,amount,bidAt,isWinning,isAutoBid\r\n");
}

}  // namespace
}  // namespace gavelry::api
