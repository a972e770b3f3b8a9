#pragma once
// Lots and bids to and from their table rows. Statuses and platforms are
// stored by their wire names, so the file reads well in the sqlite3 shell.

#include <string_view>

#include "core/result.hpp"
#include "domain/photos.hpp"
#include "domain/records.hpp"
#include "store/sqlite/connection.hpp"

namespace gavelry::store::sqlite {

// The start of every statement whose rows read_lot() reads, its columns in
// order. A literal, so that statements are whole literals too: nothing is
// joined into SQL text at run time.
#define GAVELRY_SQLITE_SELECT_LOT                                                                               \
  "SELECT id, lot_number, platform, title, description, item_count, starting_price, reserve_price, current_bid, " \
  "bid_count, status, scheduled_at, created_at, updated_at, winning_bid, winner_name, started_at, ended_at, "    \
  "(SELECT count(*) FROM photos WHERE photos.lot_id = lots.id), "                                               \
  "(SELECT photos.id FROM photos WHERE photos.lot_id = lots.id ORDER BY photos.position LIMIT 1), "           \
  "listing_type, buy_now_price, quantity FROM lots"

// The same for read_bid(). CROSS JOIN keeps bids the outer loop, so "newest
// first" walks the bid_at index instead of sorting every bid.
#define GAVELRY_SQLITE_SELECT_BID                                                                              \
  "SELECT bids.id, bids.lot_id, lots.lot_number, bids.bidder_id, bids.bidder_name, bids.platform, bids.amount, " \
  "bids.bid_at, bids.is_winning, bids.is_auto_bid FROM bids CROSS JOIN lots ON lots.id = bids.lot_id"

// The same for read_listing(). A lot's listings are a second statement:
// four rows read as columns cost far less than one JSON array built and
// parsed again per lot.
#define GAVELRY_SQLITE_SELECT_LISTING                                                          \
  "SELECT platform, lot_number, category, condition, shipping_profile, listing_id, exported_at, " \
  "export_hash, title, description, aspects, without_reserve FROM listings"

// The same for read_photo().
#define GAVELRY_SQLITE_SELECT_PHOTO \
  "SELECT id, lot_id, position, width, height, bytes, source_hash, created_at FROM photos"

// Internal when a stored platform is not one this program knows.
Result<domain::Platform> platform_at(const Statement& row, int column);

// Internal when a stored status or platform (or a listing's aspects) is not
// one this program knows.
Result<domain::Lot> read_lot(const Statement& row);  // without its listings
Result<domain::Listing> read_listing(const Statement& row);
domain::Photo read_photo(const Statement& row);
Result<domain::Bid> read_bid(const Statement& row);

}  // namespace gavelry::store::sqlite
