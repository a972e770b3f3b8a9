/*
 * Turns one row of a query result into a lot, bid or photo. Columns are read by position, so the
 * numbers here must match the column order of the GAVELRY_SELECT macros in the header. Numeric
 * columns go through a Reader, which holds its first failure until verdict() is asked; platforms,
 * statuses and listing types are parsed from text and fail at once.
 */
#include "store/postgres/rows.hpp"

#include "store/listing_rows.hpp"

namespace gavelry::store::postgres {

Result<domain::Platform> platform_at(const Rows& rows, int row, int column) {
  const std::string text = rows.text(row, column);
  if (auto platform = domain::parse_platform(text)) return *platform;
  return fail(ErrorKind::Internal, "the store holds an unknown platform '" + text + "'");
}

namespace {

// Reads column after column into fields, keeping the first failure.
class Reader {
 public:
  Reader(const Rows& rows, int row) : rows_(rows), row_(row) {}

  // A failed read leaves out untouched and lets the caller go on, so the record must not be used
  // before verdict() has been asked.
  void int64(int column, std::int64_t& out) {
    auto value = rows_.int64(row_, column);
    if (value) out = *value; else keep(std::move(value.error()));
  }
  void optional_int64(int column, std::optional<std::int64_t>& out) {
    auto value = rows_.optional_int64(row_, column);
    if (value) out = *value; else keep(std::move(value.error()));
  }
  // Callable only on an rvalue, since it moves the kept error out: each caller asks once, after
  // its last numeric column.
  Result<void> verdict() && {
    if (error_) return fail(std::move(*error_));
    return {};
  }

 private:
  // Later failures are dropped: if columns 5 and 9 both fail, the error for 5 is reported.
  void keep(Error error) {
    if (!error_) error_ = std::move(error);
  }

  const Rows& rows_;
  int row_;
  std::optional<Error> error_;
};

}  // namespace

Result<domain::Lot> read_lot(const Rows& rows, int row) {
  domain::Lot lot;
  Reader read(rows, row);
  read.int64(0, lot.id);
  lot.lot_number = rows.text(row, 1);
  auto platform = platform_at(rows, row, 2);
  // Returns ahead of a failure the reader may already hold: with a bad id in column 0 and an
  // unknown platform in column 2, the platform's error is reported.
  if (!platform) return fail(std::move(platform.error()));
  lot.platform = *platform;
  lot.title = rows.text(row, 3);
  lot.description = rows.optional_text(row, 4);
  read.int64(5, lot.item_count);
  read.int64(6, lot.starting_price);
  read.optional_int64(7, lot.reserve_price);
  read.optional_int64(8, lot.current_bid);
  read.int64(9, lot.bid_count);
  const std::string status = rows.text(row, 10);
  const auto parsed = domain::parse_status(status);
  if (!parsed) return fail(ErrorKind::Internal, "the store holds an unknown lot status '" + status + "'");
  lot.status = *parsed;
  read.optional_int64(11, lot.scheduled_at);
  read.int64(12, lot.created_at);
  read.int64(13, lot.updated_at);
  read.optional_int64(14, lot.winning_bid);
  lot.winner_name = rows.optional_text(row, 15);
  read.optional_int64(16, lot.started_at);
  read.optional_int64(17, lot.ended_at);
  read.int64(18, lot.photo_count);
  read.optional_int64(19, lot.cover_photo_id);
  // A NULL type leaves the field as domain::Lot initialises it; only text that is present but
  // unknown is an error.
  if (const auto type = rows.optional_text(row, 20)) {
    const auto parsed_type = domain::parse_listing_type(*type);
    if (!parsed_type) return fail(ErrorKind::Internal, "the store holds an unknown listing type '" + *type + "'");
    lot.listing_type = *parsed_type;
  }
  read.optional_int64(21, lot.buy_now_price);
  read.optional_int64(22, lot.quantity);
  if (auto verdict = std::move(read).verdict(); !verdict) return fail(std::move(verdict.error()));
  // The query's subselect gives '[]' rather than NULL for a lot without listings, so there is JSON
  // text to parse either way.
  auto listings = read_listings_json(rows.text(row, 23));
  if (!listings) return fail(std::move(listings.error()));
  lot.listings = std::move(*listings);
  return lot;
}

Result<domain::Bid> read_bid(const Rows& rows, int row) {
  domain::Bid bid;
  Reader read(rows, row);
  read.int64(0, bid.id);
  read.int64(1, bid.lot_id);
  bid.lot_number = rows.text(row, 2);
  bid.bidder_id = rows.text(row, 3);
  bid.bidder_name = rows.optional_text(row, 4);
  auto platform = platform_at(rows, row, 5);
  if (!platform) return fail(std::move(platform.error()));
  bid.platform = *platform;
  read.int64(6, bid.amount);
  read.int64(7, bid.bid_at);
  bid.is_winning = rows.boolean(row, 8);
  bid.is_auto_bid = rows.boolean(row, 9);
  if (auto verdict = std::move(read).verdict(); !verdict) return fail(std::move(verdict.error()));
  return bid;
}

Result<domain::Photo> read_photo(const Rows& rows, int row) {
  domain::Photo photo;
  Reader read(rows, row);
  read.int64(0, photo.id);
  read.int64(1, photo.lot_id);
  read.int64(2, photo.position);
  read.int64(3, photo.width);
  read.int64(4, photo.height);
  read.int64(5, photo.bytes);
  photo.source_hash = rows.text(row, 6);
  read.int64(7, photo.created_at);
  if (auto verdict = std::move(read).verdict(); !verdict) return fail(std::move(verdict.error()));
  return photo;
}

}  // namespace gavelry::store::postgres
