#pragma once
// Lots and bids to and from their table rows. Statuses and platforms are
// stored by their wire names, so the file reads well in the sqlite3 shell.

#include <string_view>

#include "core/result.hpp"
#include "domain/records.hpp"
#include "store/sqlite/connection.hpp"

namespace gavelry::store::sqlite {

// The columns read_lot() expects, in order, for "SELECT <kLotColumns> FROM lots".
inline constexpr std::string_view kLotColumns =
    "id, lot_number, platform, title, description, item_count, starting_price, reserve_price, current_bid, "
    "bid_count, status, scheduled_at, created_at, updated_at, winning_bid, winner_name, started_at, ended_at";

// The columns read_bid() expects, for "SELECT <kBidColumns> FROM bids CROSS JOIN lots ON lots.id = bids.lot_id".
inline constexpr std::string_view kBidColumns =
    "bids.id, bids.lot_id, lots.lot_number, bids.bidder_id, bids.bidder_name, bids.platform, bids.amount, "
    "bids.bid_at, bids.is_winning, bids.is_auto_bid";

// Internal when a stored status or platform is not one this program knows.
Result<domain::Lot> read_lot(const Statement& row);
Result<domain::Bid> read_bid(const Statement& row);

}  // namespace gavelry::store::sqlite
