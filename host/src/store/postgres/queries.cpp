/*
 * Runs the store's SQL on a connection the caller supplies and turns the rows into domain values.
 * Caller values travel as bound parameters, and a failed query's error is handed on unchanged.
 * Nothing here begins or commits a transaction, so the functions that send two statements, and the
 * row lock lock_lot takes, rely on the caller having one open. Times go in as integers that
 * gavelry_time converts in SQL, and an unset optional is stored as NULL. The bulk writers send
 * their rows as one JSON parameter, which PostgreSQL unpacks into a set.
 */
#include "store/postgres/queries.hpp"

#include <string>
#include <utility>

#include "domain/text.hpp"
#include "store/listing_rows.hpp"
#include "store/postgres/rows.hpp"

namespace gavelry::store::postgres {

using namespace domain;

namespace {

// The id breaks ties between bids with an equal bid_at, so LIMIT and OFFSET cut pages from one
// fixed order. With the time alone, two such bids could swap places between queries, and a reader
// paging through would see one twice and miss the other.
#define GAVELRY_BIDS_NEWEST_FIRST " ORDER BY bids.bid_at DESC, bids.id DESC"

// Calls `read` with each row index in turn and keeps the order of the rows. The first row that
// cannot be read ends the whole call with its error, so a caller does not get a partial list; a
// result without rows gives an empty vector, not an error.
template <class T, class Read>
Result<std::vector<T>> read_all(const Rows& rows, Read read) {
  std::vector<T> records;
  records.reserve(static_cast<std::size_t>(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    auto record = read(rows, i);
    if (!record) return fail(std::move(record.error()));
    records.push_back(std::move(*record));
  }
  return records;
}

// Returns the first column of a statement that must yield exactly one row; none or several is an
// Internal error. That suits count(*), which gives a row even over an empty table, and INSERT ...
// RETURNING of one row. A lookup that may find nothing has to check size() itself, as the find
// functions below do.
Result<std::int64_t> single_integer(Connection& connection, const std::string& sql, const Params& params = {}) {
  auto rows = connection.query(sql, params);
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() != 1) return fail(ErrorKind::Internal, "a count returned no row");
  return rows->int64(0, 0);
}

// The one lot that `sql` selects by id; NotFound when there is none.
Result<Lot> lot_by_id(Connection& connection, const std::string& sql, RecordId id) {
  auto rows = connection.query(sql, Params().add(id));
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() == 0) return fail(ErrorKind::NotFound, "there is no lot with id " + std::to_string(id));
  return read_lot(*rows, 0);
}

}  // namespace

// Takes no row lock, so another transaction may change the lot right after it is read. Code that
// writes back what it read should get the lot from lock_lot.
Result<Lot> find_lot(Connection& connection, RecordId id) {
  // Joined and built once, on the first call, then reused; C++ runs this initialisation a single
  // time even when several threads arrive together.
  static const std::string kSql = GAVELRY_SELECT_LOT " WHERE lots.id = $1::bigint";
  return lot_by_id(connection, kSql, id);
}

// FOR UPDATE holds the row until the surrounding transaction ends: a second transaction asking for
// the same lot waits here meanwhile. Called outside a transaction, the lock would end with the
// statement and keep nobody out. A missing lot is NotFound and leaves nothing locked.
Result<Lot> lock_lot(Connection& connection, RecordId id) {
  static const std::string kSql = GAVELRY_SELECT_LOT " WHERE lots.id = $1::bigint FOR UPDATE";
  return lot_by_id(connection, kSql, id);
}

// count(*) returns a row whether or not the id exists, so a missing lot is 0 and therefore false,
// where find_lot would report NotFound.
Result<bool> lot_exists(Connection& connection, RecordId id) {
  auto count = single_integer(connection, "SELECT count(*) FROM lots WHERE id = $1::bigint", Params().add(id));
  if (!count) return fail(std::move(count.error()));
  return *count > 0;
}

// The filters that are given must all match; the search may be found in either the title or the
// lot number. strpos looks for plain text, so '%' and '_' in a search have no special meaning as
// they would in LIKE. A search for "Clock" is bound as "clock" and finds the title "Brass CLOCK",
// because both sides are folded. The lot id settles equal creation times, which keeps pages
// stable.
Result<std::vector<Lot>> select_lots(Connection& connection, const LotFilter& filter) {
  // One statement for every filter: a filter not given is bound as NULL. The
  // search folds A-Z only (translate, not lower(), which would fold whatever
  // letters the database's locale knows), as ascii_lower does for the text.
  static const std::string kSql = GAVELRY_SELECT_LOT
      " WHERE ($1::text IS NULL OR lots.status = $1::text)"
      " AND ($2::text IS NULL OR lots.platform = $2::text)"
      " AND ($3::text IS NULL"
      "      OR strpos(translate(lots.title, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'), $3::text) > 0"
      "      OR strpos(translate(lots.lot_number, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'),"
      "                $3::text) > 0)"
      " ORDER BY lots.created_at DESC, lots.id DESC LIMIT $4::bigint OFFSET $5::bigint";
  // Each add fills the next number, $1 first, so this chain has to follow the numbering in the
  // statement. A nullopt makes its "IS NULL" test true, which switches that one condition off.
  Params params;
  params.add(filter.status ? std::optional<std::string>(to_string(*filter.status)) : std::nullopt)
      .add(filter.platform ? std::optional<std::string>(to_string(*filter.platform)) : std::nullopt)
      .add(filter.search ? std::optional<std::string>(ascii_lower(*filter.search)) : std::nullopt)
      .add(filter.limit)
      .add(filter.offset);
  auto rows = connection.query(kSql, params);
  if (!rows) return fail(std::move(rows.error()));
  return read_all<Lot>(*rows, read_lot);
}

// Pages through the bids of one lot, or of all lots when `lot_id` is not given. The page is $1 and
// $2 in both statements and the lot is $3, so the first two parameters serve either one. With
// limit 20 and offset 40 the result is the 41st to 60th newest bids.
Result<std::vector<Bid>> select_bids(Connection& connection, std::optional<RecordId> lot_id, const Page& page) {
  static const std::string kAll = GAVELRY_SELECT_BID GAVELRY_BIDS_NEWEST_FIRST " LIMIT $1::bigint OFFSET $2::bigint";
  static const std::string kOfLot = GAVELRY_SELECT_BID
      " WHERE bids.lot_id = $3::bigint" GAVELRY_BIDS_NEWEST_FIRST " LIMIT $1::bigint OFFSET $2::bigint";
  Params params;
  params.add(page.limit).add(page.offset);
  // Added only when kOfLot will run: PostgreSQL refuses more bound parameters than the statement
  // uses, and kAll has no $3.
  if (lot_id) params.add(*lot_id);
  auto rows = connection.query(lot_id ? kOfLot : kAll, params);
  if (!rows) return fail(std::move(rows.error()));
  return read_all<Bid>(*rows, read_bid);
}

// The table must hold exactly one row, since single_integer fails on none or several.
Result<std::int64_t> read_generation(Connection& connection) {
  return single_integer(connection, "SELECT value FROM store_generation");
}

// Takes the next number of `day` in one statement. The first call for a day inserts 1; later ones
// conflict on the day and add one to the stored value, so three calls return 1, 2 and 3. The row
// stays locked until the transaction ends, so callers at the same time wait for each other instead
// of getting the same number, and a rollback gives the number back.
Result<std::int64_t> next_sequence(Connection& connection, std::string_view day) {
  return single_integer(connection,
                        "INSERT INTO lot_sequence (day, last) VALUES ($1::text, 1) "
                        "ON CONFLICT (day) DO UPDATE SET last = lot_sequence.last + 1 RETURNING last",
                        Params().add(day));
}

namespace {

// Keeps an unset listing type as nullopt, so the column is written as NULL and not as some default
// text.
std::optional<std::string> listing_type_text(const Lot& lot) {
  if (!lot.listing_type) return std::nullopt;
  return std::string(to_string(*lot.listing_type));
}

}  // namespace

// Returns the id the database assigned; lot.id is not used. The bid count starts as a literal 0,
// and the current bid, the winner and the start and end times are not in the column list, so
// values `lot` holds for them are ignored. The literal takes no parameter, which is why the status
// is $8 although it is the ninth value.
Result<RecordId> insert_lot(Connection& connection, const Lot& lot) {
  return single_integer(
      connection,
      "INSERT INTO lots (lot_number, platform, title, description, item_count, starting_price, reserve_price, "
      "bid_count, status, scheduled_at, created_at, updated_at, listing_type, buy_now_price, quantity) "
      "VALUES ($1::text, $2::text, $3::text, $4::text, $5::bigint, $6::bigint, $7::bigint, 0, $8::text, "
      "gavelry_time($9::bigint), gavelry_time($10::bigint), gavelry_time($11::bigint), $12::text, $13::bigint, "
      "$14::bigint) RETURNING id",
      Params()
          .add(lot.lot_number)
          .add(to_string(lot.platform))
          .add(lot.title)
          .add(lot.description)
          .add(lot.item_count)
          .add(lot.starting_price)
          .add(lot.reserve_price)
          .add(to_string(lot.status))
          .add(lot.scheduled_at)
          .add(lot.created_at)
          .add(lot.updated_at)
          .add(listing_type_text(lot))
          .add(lot.buy_now_price)
          .add(lot.quantity));
}

// Overwrites all the columns it names, and an unset optional clears its column to NULL. So `lot`
// must be complete and current: read it with lock_lot in the same transaction, or a change made by
// someone else in between is lost. The lot number and the creation time are not in the statement
// and stay as they were inserted.
Result<void> write_lot(Connection& connection, const Lot& lot) {
  auto rows = connection.query(
      "UPDATE lots SET platform = $2::text, title = $3::text, description = $4::text, item_count = $5::bigint, "
      "starting_price = $6::bigint, reserve_price = $7::bigint, current_bid = $8::bigint, bid_count = $9::bigint, "
      "status = $10::text, scheduled_at = gavelry_time($11::bigint), updated_at = gavelry_time($12::bigint), "
      "winning_bid = $13::bigint, winner_name = $14::text, started_at = gavelry_time($15::bigint), "
      "ended_at = gavelry_time($16::bigint), listing_type = $17::text, buy_now_price = $18::bigint, "
      "quantity = $19::bigint WHERE id = $1::bigint",
      Params()
          .add(lot.id)
          .add(to_string(lot.platform))
          .add(lot.title)
          .add(lot.description)
          .add(lot.item_count)
          .add(lot.starting_price)
          .add(lot.reserve_price)
          .add(lot.current_bid)
          .add(lot.bid_count)
          .add(to_string(lot.status))
          .add(lot.scheduled_at)
          .add(lot.updated_at)
          .add(lot.winning_bid)
          .add(lot.winner_name)
          .add(lot.started_at)
          .add(lot.ended_at)
          .add(listing_type_text(lot))
          .add(lot.buy_now_price)
          .add(lot.quantity));
  if (!rows) return fail(std::move(rows.error()));
  // An UPDATE that matches no row is no error to PostgreSQL; only the number of affected rows
  // shows that the id does not exist.
  if (rows->affected() != 1) return fail(ErrorKind::Internal, "the lot " + std::to_string(lot.id) + " was not written");
  return {};
}

Result<bool> delete_lot_row(Connection& connection, RecordId id) {
  // The bids go by ON DELETE CASCADE; the triggers count both.
  auto rows = connection.query("DELETE FROM lots WHERE id = $1::bigint", Params().add(id));
  if (!rows) return fail(std::move(rows.error()));
  // The count covers rows of lots alone, not the bids removed by the cascade, so false means there
  // was no such lot.
  return rows->affected() > 0;
}

// The order matters: run after the insert, the UPDATE would clear the new bid's own flag too. Both
// statements belong in one transaction, or a failed insert would leave the lot without a leading
// bid. A lot's first bid makes the UPDATE match nothing, which is fine. Neither statement sets the
// lot's own current_bid and bid_count; write_lot and write_bidding do.
Result<RecordId> insert_bid(Connection& connection, const Bid& bid) {
  // The new bid leads: whichever bid led before no longer does.
  auto outbid = connection.query("UPDATE bids SET is_winning = false WHERE lot_id = $1::bigint AND is_winning",
                                 Params().add(bid.lot_id));
  if (!outbid) return fail(std::move(outbid.error()));
  return single_integer(
      connection,
      "INSERT INTO bids (lot_id, bidder_id, bidder_name, platform, amount, bid_at, is_winning, is_auto_bid) "
      "VALUES ($1::bigint, $2::text, $3::text, $4::text, $5::bigint, gavelry_time($6::bigint), $7::boolean, "
      "$8::boolean) RETURNING id",
      Params()
          .add(bid.lot_id)
          .add(bid.bidder_id)
          .add(bid.bidder_name)
          .add(to_string(bid.platform))
          .add(bid.amount)
          .add(bid.bid_at)
          .add(bid.is_winning)
          .add(bid.is_auto_bid));
}

// Reads totals already kept per status and platform instead of scanning the lots.
Result<std::vector<LotCount>> select_lot_counts(Connection& connection) {
  auto rows = connection.query("SELECT status, platform, lots, revenue FROM lot_counts");
  if (!rows) return fail(std::move(rows.error()));
  return read_all<LotCount>(*rows, [](const Rows& counts, int i) -> Result<LotCount> {
    const auto status = parse_status(counts.text(i, 0));
    const auto platform = parse_platform(counts.text(i, 1));
    // Text the domain cannot parse fails the whole call. Skipping the row would give totals that
    // quietly lack its lots.
    if (!status || !platform) return fail(ErrorKind::Internal, "the lot counts hold an unknown status or platform");
    auto lots = counts.int64(i, 2);
    if (!lots) return fail(std::move(lots.error()));
    auto revenue = counts.int64(i, 3);
    if (!revenue) return fail(std::move(revenue.error()));
    return LotCount{*status, *platform, *lots, *revenue};
  });
}

// The running total sits in the single row keyed one = 1, so the bids themselves need not be
// counted.
Result<std::int64_t> read_bid_total(Connection& connection) {
  return single_integer(connection, "SELECT bids FROM bid_totals WHERE one = 1");
}

// The window includes its start and excludes its end: from 1000 to 2000, a lot created at 1000 or
// 1999 counts and one at 2000 does not. Windows that meet therefore count a lot on the boundary
// once. The bounds are converted, not the column, so an index on created_at could be used.
Result<std::int64_t> count_lots_created(Connection& connection, DayWindow window) {
  return single_integer(connection,
                        "SELECT count(*) FROM lots "
                        "WHERE created_at >= gavelry_time($1::bigint) AND created_at < gavelry_time($2::bigint)",
                        Params().add(window.start).add(window.end));
}

// Uses the same half-open window as count_lots_created, applied to bid_at. It counts the rows that
// exist now, so bids deleted along with their lot are no longer included.
Result<std::int64_t> count_bids_placed(Connection& connection, DayWindow window) {
  return single_integer(connection,
                        "SELECT count(*) FROM bids "
                        "WHERE bid_at >= gavelry_time($1::bigint) AND bid_at < gavelry_time($2::bigint)",
                        Params().add(window.start).add(window.end));
}

// The id orders photos that share a position, so the list comes out the same each time. A lot
// without photos and an id that no lot has both give an empty list.
Result<std::vector<Photo>> select_photos(Connection& connection, RecordId lot_id) {
  auto rows = connection.query(GAVELRY_SELECT_PHOTO " WHERE lot_id = $1::bigint ORDER BY position, id",
                               Params().add(lot_id));
  if (!rows) return fail(std::move(rows.error()));
  return read_all<Photo>(*rows, read_photo);
}

Result<Photo> find_photo(Connection& connection, RecordId photo_id) {
  auto rows = connection.query(GAVELRY_SELECT_PHOTO " WHERE id = $1::bigint", Params().add(photo_id));
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() == 0) return fail(ErrorKind::NotFound, "there is no photo with id " + std::to_string(photo_id));
  return read_photo(*rows, 0);
}

// Stores a photo in two tables: its description in photos, its images in photo_files, so that
// listing photos need not touch the image data. The photos row goes first because its new id keys
// the other one. Both need one transaction: if only the first were kept, select_photos would list
// a photo for which read_photo_file answers NotFound. The `bytes` column holds the size of the
// display image alone, not of the thumbnail.
Result<RecordId> insert_photo(Connection& connection, RecordId lot_id, std::int64_t position, const NewPhoto& photo,
                              TimeMs now) {
  auto id = single_integer(connection,
                           "INSERT INTO photos (lot_id, position, width, height, bytes, source_hash, created_at) "
                           "VALUES ($1::bigint, $2::bigint, $3::bigint, $4::bigint, $5::bigint, $6::text, "
                           "gavelry_time($7::bigint)) RETURNING id",
                           Params()
                               .add(lot_id)
                               .add(position)
                               .add(photo.width)
                               .add(photo.height)
                               .add(static_cast<std::int64_t>(photo.display.size()))
                               .add(photo.source_hash)
                               .add(now));
  if (!id) return id;
  auto files = connection.query(
      "INSERT INTO photo_files (photo_id, display, thumb) VALUES ($1::bigint, $2::bytea, $3::bytea)",
      Params().add(*id).add_bytes(photo.display).add_bytes(photo.thumb));
  if (!files) return fail(std::move(files.error()));
  return id;
}

// Moves this photo only; the caller has to write the position of each other photo that shifts. An
// id that does not exist changes nothing and still succeeds, as affected() is not checked.
Result<void> write_photo_position(Connection& connection, RecordId photo_id, std::int64_t position) {
  auto rows = connection.query("UPDATE photos SET position = $2::bigint WHERE id = $1::bigint",
                               Params().add(photo_id).add(position));
  if (!rows) return fail(std::move(rows.error()));
  return {};
}

// Succeeds also when the photo is already gone. The others keep their positions: deleting 1 from
// 0, 1, 2 leaves 0 and 2, which select_photos still puts in the right order.
Result<void> delete_photo_row(Connection& connection, RecordId photo_id) {
  auto rows = connection.query("DELETE FROM photos WHERE id = $1::bigint", Params().add(photo_id));
  if (!rows) return fail(std::move(rows.error()));
  return {};
}

Result<PhotoFile> read_photo_file(Connection& connection, RecordId photo_id, PhotoSize size) {
  // Binary results, so the bytes come as they are; a column name cannot be a
  // parameter, so one statement per size.
  auto rows = connection.query(
      size == PhotoSize::Display
          ? "SELECT photo_files.display, photos.source_hash FROM photo_files "
            "JOIN photos ON photos.id = photo_files.photo_id WHERE photo_files.photo_id = $1::bigint"
          : "SELECT photo_files.thumb, photos.source_hash FROM photo_files "
            "JOIN photos ON photos.id = photo_files.photo_id WHERE photo_files.photo_id = $1::bigint",
      Params().add(photo_id), ResultFormat::Binary);
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() == 0) return fail(ErrorKind::NotFound, "there is no photo with id " + std::to_string(photo_id));
  // The binary format applies to every column of the result, so the hash arrives as raw bytes too
  // and is copied into a string here.
  auto hash = rows->bytes(0, 1);
  return PhotoFile{rows->bytes(0, 0), std::string(hash.begin(), hash.end())};
}

// Each of these is one round trip over a JSON array of the lots' values.
Result<void> write_sales(Connection& connection, const std::vector<Lot>& lots) {
  // Each element is itself an array read by position: 0 the id, 1 the status, 2 the current bid, 3
  // the bid count, 4 the winning bid, 5 the winner, 6 to 8 the start, end and update times.
  // sales_json must keep this order, since two swapped numbers would be stored without an error. A
  // JSON null comes out of ->> as SQL NULL and clears its column.
  if (lots.empty()) return {};
  auto rows = connection.query(
      "UPDATE lots SET status = r.value ->> 1, current_bid = (r.value ->> 2)::bigint, "
      "bid_count = (r.value ->> 3)::bigint, winning_bid = (r.value ->> 4)::bigint, winner_name = r.value ->> 5, "
      "started_at = gavelry_time((r.value ->> 6)::bigint), ended_at = gavelry_time((r.value ->> 7)::bigint), "
      "updated_at = gavelry_time((r.value ->> 8)::bigint) "
      "FROM json_array_elements($1::json) AS r WHERE lots.id = (r.value ->> 0)::bigint",
      Params().add(sales_json(lots)));
  // An id that matches no lot is passed over without an error. A lot should be in the list once:
  // given two entries for one row, PostgreSQL applies just one of them and does not promise which.
  if (!rows) return fail(std::move(rows.error()));
  return {};
}

// Narrower than write_sales: status, winner and the start and end times stay untouched. The
// element [7, 1500, 3, 9000] gives lot 7 a current bid of 1500, a bid count of 3 and an update
// time of 9000.
Result<void> write_bidding(Connection& connection, const std::vector<Lot>& lots) {
  if (lots.empty()) return {};
  auto rows = connection.query(
      "UPDATE lots SET current_bid = (r.value ->> 1)::bigint, bid_count = (r.value ->> 2)::bigint, "
      "updated_at = gavelry_time((r.value ->> 3)::bigint) "
      "FROM json_array_elements($1::json) AS r WHERE lots.id = (r.value ->> 0)::bigint",
      Params().add(bidding_json(lots)));
  if (!rows) return fail(std::move(rows.error()));
  return {};
}

// Creates the listing row when the lot has none on this platform, and otherwise changes its
// listing_id alone, leaving the export marks and texts in place. A lot may appear only once in
// `ids`: ON CONFLICT DO UPDATE refuses to change one row twice in a statement, and the whole call
// would fail.
Result<void> write_listing_ids(Connection& connection, Platform platform,
                               const std::vector<std::pair<RecordId, std::string>>& ids) {
  if (ids.empty()) return {};
  auto rows = connection.query(
      "INSERT INTO listings (lot_id, platform, listing_id) "
      "SELECT (r.value ->> 0)::bigint, $1::text, r.value ->> 1 FROM json_array_elements($2::json) AS r "
      "ON CONFLICT (lot_id, platform) DO UPDATE SET listing_id = excluded.listing_id",
      Params().add(to_string(platform)).add(listing_ids_json(ids)));
  if (!rows) return fail(std::move(rows.error()));
  return {};
}

// A number nobody has is a successful result holding an empty optional; an error means the query
// or the reading of the row failed. The number must match exactly, without the case folding of
// select_lots.
Result<std::optional<Lot>> find_lot_numbered(Connection& connection, std::string_view lot_number) {
  static const std::string kSql = GAVELRY_SELECT_LOT " WHERE lots.lot_number = $1::text";
  auto rows = connection.query(kSql, Params().add(lot_number));
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() == 0) return std::optional<Lot>();
  auto lot = read_lot(*rows, 0);
  if (!lot) return fail(std::move(lot.error()));
  return std::optional<Lot>(std::move(*lot));
}

// Several lots may share a title, so this returns a list, lowest ids first, cut at `limit`. A
// limit of 2 is enough to tell a single match from an ambiguous one.
Result<std::vector<Lot>> select_lots_titled(Connection& connection, std::string_view title, int limit) {
  static const std::string kSql = GAVELRY_SELECT_LOT " WHERE lots.title = $1::text ORDER BY lots.id LIMIT $2::bigint";
  auto rows = connection.query(kSql, Params().add(title).add(static_cast<std::int64_t>(limit)));
  if (!rows) return fail(std::move(rows.error()));
  return read_all<Lot>(*rows, read_lot);
}

// Gives the time recorded for this hash, or an empty optional when there is none. gavelry_ms turns
// the stored time back into the integer that insert_results_import passed through gavelry_time.
Result<std::optional<TimeMs>> find_results_import(Connection& connection, std::string_view hash) {
  auto rows = connection.query("SELECT gavelry_ms(imported_at) FROM result_imports WHERE hash = $1::text",
                               Params().add(hash));
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() == 0) return std::optional<TimeMs>();
  auto at = rows->int64(0, 0);
  if (!at) return fail(std::move(at.error()));
  return std::optional<TimeMs>(*at);
}

// Unlike write_document this has no ON CONFLICT branch, so it does not replace the record of an
// earlier import. `rows` is the caller's count to be stored, not a query result.
Result<void> insert_results_import(Connection& connection, std::string_view hash, std::string_view report,
                                   std::int64_t rows, TimeMs at) {
  auto done = connection.query(
      "INSERT INTO result_imports (hash, report, rows, imported_at) "
      "VALUES ($1::text, $2::text, $3::bigint, gavelry_time($4::bigint))",
      Params().add(hash).add(report).add(rows).add(at));
  if (!done) return fail(std::move(done.error()));
  return {};
}

// An empty optional means nothing is stored under the name, which differs from a stored document
// without text. The text is copied into a string because the result it is read from ends with this
// call.
Result<std::optional<std::string>> read_document(Connection& connection, std::string_view name) {
  auto rows = connection.query("SELECT document FROM documents WHERE name = $1::text", Params().add(name));
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() == 0) return std::optional<std::string>();
  return std::optional<std::string>(rows->text(0, 0));
}

// Inserts the document or replaces it whole; `excluded` is the row that the INSERT proposed. The
// last writer wins, as nothing is compared with the text being replaced, so a caller that edits
// part of a document must keep others from writing between its read and this call.
Result<void> write_document(Connection& connection, std::string_view name, const std::string& document, TimeMs now) {
  auto rows = connection.query(
      "INSERT INTO documents (name, document, updated_at) VALUES ($1::text, $2::text, gavelry_time($3::bigint)) "
      "ON CONFLICT (name) DO UPDATE SET document = excluded.document, updated_at = excluded.updated_at",
      Params().add(name).add(document).add(now));
  if (!rows) return fail(std::move(rows.error()));
  return {};
}

// The settings are a single row keyed one = 1; before the first write there is none and the
// optional is empty.
Result<std::optional<std::string>> read_settings_document(Connection& connection) {
  auto rows = connection.query("SELECT document FROM settings WHERE one = 1");
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() == 0) return std::optional<std::string>();
  return std::optional<std::string>(rows->text(0, 0));
}

// The fixed key sends each write to the same row: the first inserts it, later ones replace its
// text and time.
Result<void> write_settings_document(Connection& connection, const std::string& document, TimeMs now) {
  auto rows = connection.query(
      "INSERT INTO settings (one, document, updated_at) VALUES (1, $1::text, gavelry_time($2::bigint)) "
      "ON CONFLICT (one) DO UPDATE SET document = excluded.document, updated_at = excluded.updated_at",
      Params().add(document).add(now));
  if (!rows) return fail(std::move(rows.error()));
  return {};
}

// Replaces the whole listing of this lot on this platform, including the listing_id that
// write_listing_ids stores and the marks from write_export_marks. To change one field, start from
// the stored listing, or the others are overwritten with whatever `listing` holds. A new column
// has to be added to the column list, the values, the DO UPDATE part and the parameter chain.
Result<void> write_listing(Connection& connection, RecordId lot_id, const Listing& listing) {
  auto rows = connection.query(
      "INSERT INTO listings (lot_id, platform, lot_number, category, condition, shipping_profile, listing_id, "
      "exported_at, export_hash, title, description, aspects, without_reserve) VALUES ($1::bigint, $2::text, "
      "$3::text, $4::text, $5::text, $6::text, $7::text, gavelry_time($8::bigint), $9::text, $10::text, $11::text, "
      "$12::json, $13::boolean) "
      "ON CONFLICT (lot_id, platform) DO UPDATE SET lot_number = excluded.lot_number, "
      "category = excluded.category, condition = excluded.condition, shipping_profile = excluded.shipping_profile, "
      "listing_id = excluded.listing_id, exported_at = excluded.exported_at, export_hash = excluded.export_hash, "
      "title = excluded.title, description = excluded.description, aspects = excluded.aspects, "
      "without_reserve = excluded.without_reserve",
      Params()
          .add(lot_id)
          .add(to_string(listing.platform))
          .add(listing.lot_number)
          .add(listing.category)
          .add(listing.condition)
          .add(listing.shipping_profile)
          .add(listing.listing_id)
          .add(listing.exported_at)
          .add(listing.export_hash)
          .add(listing.title)
          .add(listing.description)
          .add(aspects_json(listing.aspects))
          .add(listing.without_reserve));
  if (!rows) return fail(std::move(rows.error()));
  return {};
}

// The join drops entries whose lot no longer exists, so they do not fail the call, and the ids
// returned are those really marked. For lots 3, 5 and 9 with 5 deleted, the result holds 3 and 9,
// in no promised order. Rows that already existed are returned too, and keep their title, category
// and listing_id. As in write_listing_ids, a lot listed twice would fail the statement.
Result<std::vector<RecordId>> write_export_marks(Connection& connection, Platform platform,
                                                 const std::vector<ExportedLot>& lots, TimeMs at,
                                                 std::string_view hash) {
  // One round trip for the file.
  auto rows = connection.query(
      "INSERT INTO listings (lot_id, platform, lot_number, exported_at, export_hash) "
      "SELECT lots.id, $1::text, marks.value ->> 1, gavelry_time($2::bigint), $3::text "
      "FROM json_array_elements($4::json) AS marks JOIN lots ON lots.id = (marks.value ->> 0)::bigint "
      "ON CONFLICT (lot_id, platform) DO UPDATE SET lot_number = excluded.lot_number, "
      "exported_at = excluded.exported_at, export_hash = excluded.export_hash RETURNING lot_id",
      Params().add(to_string(platform)).add(at).add(hash).add(exported_lots_json(lots)));
  if (!rows) return fail(std::move(rows.error()));
  std::vector<RecordId> marked;
  marked.reserve(static_cast<std::size_t>(rows->size()));
  for (int i = 0; i < rows->size(); ++i) {
    auto id = rows->int64(i, 0);
    if (!id) return fail(std::move(id.error()));
    marked.push_back(*id);
  }
  return marked;
}

// Pairs each lot number used on the platform with its lot, in no set order. write_listing_ids can
// create a row without a number, and such rows are left out.
Result<std::vector<std::pair<std::string, RecordId>>> select_listing_numbers(Connection& connection, Platform platform) {
  auto rows = connection.query("SELECT lot_number, lot_id FROM listings WHERE platform = $1::text AND "
                               "lot_number IS NOT NULL",
                               Params().add(to_string(platform)));
  if (!rows) return fail(std::move(rows.error()));
  std::vector<std::pair<std::string, RecordId>> numbers;
  numbers.reserve(static_cast<std::size_t>(rows->size()));
  for (int i = 0; i < rows->size(); ++i) {
    auto id = rows->int64(i, 1);
    if (!id) return fail(std::move(id.error()));
    numbers.emplace_back(rows->text(i, 0), *id);
  }
  return numbers;
}

// Looks up one number where select_listing_numbers fetches them all; an empty optional means no
// lot has it on this platform. Rows without a number cannot match, because a comparison with NULL
// is not true. Only the first row is read, so this relies on a number belonging to one lot per
// platform.
Result<std::optional<RecordId>> find_listing_owner(Connection& connection, Platform platform,
                                                  std::string_view lot_number) {
  auto rows = connection.query("SELECT lot_id FROM listings WHERE platform = $1::text AND lot_number = $2::text",
                               Params().add(to_string(platform)).add(lot_number));
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() == 0) return std::optional<RecordId>();
  auto id = rows->int64(0, 0);
  if (!id) return fail(std::move(id.error()));
  return std::optional<RecordId>(*id);
}

}  // namespace gavelry::store::postgres
