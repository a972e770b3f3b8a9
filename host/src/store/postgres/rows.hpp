#pragma once
// Lots and bids from their rows. Times leave the database as milliseconds
// since the epoch (gavelry_ms), so nothing here parses a date.

#include <string_view>

#include "core/result.hpp"
#include "domain/photos.hpp"
#include "domain/records.hpp"
#include "store/postgres/connection.hpp"

namespace gavelry::store::postgres {

// The start of every statement whose rows read_lot() reads, its columns in
// order. A literal, so that statements are whole literals too: nothing is
// joined into SQL text at run time.
#define GAVELRY_SELECT_LOT                                                                                        \
  "SELECT lots.id, lots.lot_number, lots.platform, lots.title, lots.description, lots.item_count, "              \
  "lots.starting_price, lots.reserve_price, lots.current_bid, lots.bid_count, lots.status, "                    \
  "gavelry_ms(lots.scheduled_at), gavelry_ms(lots.created_at), gavelry_ms(lots.updated_at), lots.winning_bid, " \
  "lots.winner_name, gavelry_ms(lots.started_at), gavelry_ms(lots.ended_at), "                                \
  "(SELECT count(*) FROM photos WHERE photos.lot_id = lots.id), "                                               \
  "(SELECT photos.id FROM photos WHERE photos.lot_id = lots.id ORDER BY photos.position LIMIT 1), "           \
  "lots.listing_type, lots.buy_now_price, lots.quantity, "                                                      \
  "(SELECT coalesce(json_agg(json_build_array(platform, lot_number, category, condition, shipping_profile, "   \
  "listing_id, gavelry_ms(exported_at), export_hash, title, description, aspects, without_reserve)), '[]') "    \
  "FROM listings WHERE listings.lot_id = lots.id) "                                                             \
  "FROM lots"

// The same for read_bid().
#define GAVELRY_SELECT_BID                                                                                     \
  "SELECT bids.id, bids.lot_id, lots.lot_number, bids.bidder_id, bids.bidder_name, bids.platform, bids.amount, " \
  "gavelry_ms(bids.bid_at), bids.is_winning, bids.is_auto_bid FROM bids JOIN lots ON lots.id = bids.lot_id"

// The same for read_photo().
#define GAVELRY_SELECT_PHOTO \
  "SELECT id, lot_id, position, width, height, bytes, source_hash, gavelry_ms(created_at) FROM photos"

// Internal when a stored platform is not one this program knows.
Result<domain::Platform> platform_at(const Rows& rows, int row, int column);

// Internal when a stored status or platform is not one this program knows.
Result<domain::Lot> read_lot(const Rows& rows, int row);
Result<domain::Photo> read_photo(const Rows& rows, int row);
Result<domain::Bid> read_bid(const Rows& rows, int row);

}  // namespace gavelry::store::postgres
