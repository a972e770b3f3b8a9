/*
 * Turns the current row of a prepared statement into a lot, listing, photo or bid. Each reader
 * takes its columns by number, so those numbers must match the order of the matching SELECT macro
 * in rows.hpp: a column added in the middle there shifts every later one here. The caller steps
 * the statement first; nothing here advances it. Stored names go through the domain parsers, and
 * an unknown one fails the whole row instead of falling back to a default.
 */
#include "store/sqlite/rows.hpp"

#include "store/listing_rows.hpp"

namespace gavelry::store::sqlite {

Result<domain::Platform> platform_at(const Statement& row, int column) {
  const std::string text = row.text(column);
  if (auto platform = domain::parse_platform(text)) return *platform;
  return fail(ErrorKind::Internal, "the store holds an unknown platform '" + text + "'");
}

Result<domain::Lot> read_lot(const Statement& row) {
  domain::Lot lot;
  lot.id = row.int64(0);
  lot.lot_number = row.text(1);
  auto platform = platform_at(row, 2);
  if (!platform) return fail(std::move(platform.error()));
  lot.platform = *platform;
  lot.title = row.text(3);
  lot.description = row.optional_text(4);
  lot.item_count = row.int64(5);
  lot.starting_price = row.int64(6);
  lot.reserve_price = row.optional_int64(7);
  lot.current_bid = row.optional_int64(8);
  lot.bid_count = row.int64(9);
  const std::string status = row.text(10);
  const auto parsed = domain::parse_status(status);
  if (!parsed) return fail(ErrorKind::Internal, "the store holds an unknown lot status '" + status + "'");
  lot.status = *parsed;
  lot.scheduled_at = row.optional_int64(11);
  lot.created_at = row.int64(12);
  lot.updated_at = row.int64(13);
  lot.winning_bid = row.optional_int64(14);
  lot.winner_name = row.optional_text(15);
  lot.started_at = row.optional_int64(16);
  lot.ended_at = row.optional_int64(17);
  // Columns 18 and 19 are subqueries on photos: a lot without photos has a count of 0 and a NULL
  // cover, hence the optional.
  lot.photo_count = row.int64(18);
  lot.cover_photo_id = row.optional_int64(19);
  // NULL for lots that predate schema 7, whose rebuild copies no listing type; the field then
  // keeps its default.
  if (const auto type = row.optional_text(20)) {
    const auto parsed = domain::parse_listing_type(*type);
    if (!parsed) return fail(ErrorKind::Internal, "the store holds an unknown listing type '" + *type + "'");
    lot.listing_type = *parsed;
  }
  lot.buy_now_price = row.optional_int64(21);
  lot.quantity = row.optional_int64(22);
  return lot;
}

Result<domain::Listing> read_listing(const Statement& row) {
  auto platform = platform_at(row, 0);
  if (!platform) return fail(std::move(platform.error()));
  // Stays empty when the column is NULL, as in listings kept from before schema 9.
  domain::Aspects aspects;
  if (const auto text = row.optional_text(10)) {
    auto read = read_aspects_json(*text);
    if (!read) return fail(std::move(read.error()));
    aspects = std::move(*read);
  }
  // The initializers follow the struct's order, not the SELECT's, so the column numbers jump:
  // title is 8, while exported_at is 6.
  return domain::Listing{.platform = *platform,
                         .lot_number = row.optional_text(1),
                         .category = row.optional_text(2),
                         .condition = row.optional_text(3),
                         .shipping_profile = row.optional_text(4),
                         .listing_id = row.optional_text(5),
                         .title = row.optional_text(8),
                         .description = row.optional_text(9),
                         .aspects = std::move(aspects),
                         .without_reserve = row.int64(11) != 0,
                         .exported_at = row.optional_int64(6),
                         .export_hash = row.optional_text(7)};
}

// Filled by position, so the SELECT's order must also be the struct's member order; two swapped
// integer columns would still compile.
domain::Photo read_photo(const Statement& row) {
  return domain::Photo{row.int64(0), row.int64(1), row.int64(2), row.int64(3), row.int64(4),
                       row.int64(5), row.text(6),  row.int64(7)};
}

Result<domain::Bid> read_bid(const Statement& row) {
  domain::Bid bid;
  bid.id = row.int64(0);
  bid.lot_id = row.int64(1);
  // Comes from the joined lots row; the bids table holds only the lot's id.
  bid.lot_number = row.text(2);
  bid.bidder_id = row.text(3);
  bid.bidder_name = row.optional_text(4);
  // Unlike lots, the bids table has no CHECK on its platform, so an unknown name can surface here.
  auto platform = platform_at(row, 5);
  if (!platform) return fail(std::move(platform.error()));
  bid.platform = *platform;
  bid.amount = row.int64(6);
  bid.bid_at = row.int64(7);
  bid.is_winning = row.int64(8) != 0;
  bid.is_auto_bid = row.int64(9) != 0;
  return bid;
}

}  // namespace gavelry::store::sqlite
