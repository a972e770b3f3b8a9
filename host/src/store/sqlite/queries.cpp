/*
 * Turns the store's records into SQL rows and back, one function for each question or change. Each
 * works on a connection the caller holds: it prepares a statement by its text, which the
 * connection caches, binds the values, steps it and returns a Result. Reads of lots go through
 * with_listings(), so that a lot and its listings come from the same state of the file. The writes
 * begin no transaction of their own, so a caller that needs several changes to stand or fall
 * together must open one around them. Changes to many lots travel as one JSON array bound to a
 * single statement.
 */
#include "store/sqlite/queries.hpp"

#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>

#include "domain/text.hpp"
#include "store/listing_rows.hpp"
#include "store/sqlite/rows.hpp"
#include "store/sqlite/transaction.hpp"

namespace gavelry::store::sqlite {

using namespace domain;

namespace {

// The id settles ties: two lots created in the same millisecond would otherwise have no fixed
// order, and one could show up on two pages or on none. The parameter numbers stay the same in
// every text below, so select_lots() binds by number whichever text it picked.
#define GAVELRY_LOTS_PAGE " ORDER BY created_at DESC, id DESC LIMIT ?3 OFFSET ?4"
#define GAVELRY_BIDS_PAGE " ORDER BY bids.bid_at DESC, bids.id DESC LIMIT ?2 OFFSET ?3"
// lower() folds ASCII only, as ascii_lower does for the text sought.
#define GAVELRY_LOT_SEARCH "(instr(lower(title), ?5) > 0 OR instr(lower(lot_number), ?5) > 0)"

// One statement text per combination of the lot filters, so each is prepared
// once and can use its own index; indexed by status | platform << 1 | search << 2.
constexpr const char* kSelectLots[] = {
    GAVELRY_SQLITE_SELECT_LOT GAVELRY_LOTS_PAGE,
    GAVELRY_SQLITE_SELECT_LOT " WHERE status = ?1" GAVELRY_LOTS_PAGE,
    GAVELRY_SQLITE_SELECT_LOT " WHERE platform = ?2" GAVELRY_LOTS_PAGE,
    GAVELRY_SQLITE_SELECT_LOT " WHERE status = ?1 AND platform = ?2" GAVELRY_LOTS_PAGE,
    GAVELRY_SQLITE_SELECT_LOT " WHERE " GAVELRY_LOT_SEARCH GAVELRY_LOTS_PAGE,
    GAVELRY_SQLITE_SELECT_LOT " WHERE status = ?1 AND " GAVELRY_LOT_SEARCH GAVELRY_LOTS_PAGE,
    GAVELRY_SQLITE_SELECT_LOT " WHERE platform = ?2 AND " GAVELRY_LOT_SEARCH GAVELRY_LOTS_PAGE,
    GAVELRY_SQLITE_SELECT_LOT " WHERE status = ?1 AND platform = ?2 AND " GAVELRY_LOT_SEARCH GAVELRY_LOTS_PAGE,
};

// Reads to the end of the statement and keeps its order. An error at any row, from SQLite or from
// `read`, drops the rows read so far: a caller gets the full list or an error, never a part. No
// rows at all is an empty list.
template <class T, class Read>
Result<std::vector<T>> read_all(Statement& statement, Read read) {
  std::vector<T> rows;
  for (;;) {
    auto row = statement.step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) return rows;
    auto record = read(statement);
    if (!record) return fail(std::move(record.error()));
    rows.push_back(std::move(*record));
  }
}

// The first column of the statement's one row; Internal, saying `missing`,
// when it gives none.
Result<std::int64_t> first_integer(Statement& statement, std::string_view missing) {
  // Steps once and leaves the statement standing on its row. A caller whose Statement stays in
  // scope while it goes on to other statements runs it to the end first, as insert_photo() does.
  auto row = statement.step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return fail(ErrorKind::Internal, std::string(missing));
  return statement.int64(0);
}

// Binds the parameters in list order from ?1, so {start, end} become ?1 and ?2. Values belong in
// that list rather than in the text, since each new text would add another entry to the
// connection's statement cache.
Result<std::int64_t> single_integer(Connection& connection, std::string_view sql,
                                    std::initializer_list<std::int64_t> parameters = {}) {
  auto statement = connection.prepare(sql);
  if (!statement) return fail(std::move(statement.error()));
  int index = 1;
  for (std::int64_t parameter : parameters) statement->bind(index++, parameter);
  return first_integer(*statement, "a count returned no row");
}

// Replaces lot.listings with what the table holds. A lot without listings gets an empty list,
// which is no error. Sorting here gives callers a fixed order, as the query itself asks for none.
Result<void> attach_listings(Connection& connection, Lot& lot) {
  auto statement = connection.prepare(GAVELRY_SQLITE_SELECT_LISTING " WHERE lot_id = ?1");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, lot.id);
  auto listings = read_all<Listing>(*statement, read_listing);
  if (!listings) return fail(std::move(listings.error()));
  sort_by_platform(*listings);
  lot.listings = std::move(*listings);
  return {};
}

// Lots are read by two statements, their rows and then their listings: a
// caller's transaction holds both to one snapshot, and without one they get
// a read transaction of their own.
template <class T>
Result<T> with_listings(Connection& connection, const std::function<Result<T>()>& read_rows) {
  std::optional<Transaction> snapshot;
  // SQLite does not nest transactions, so a second BEGIN inside the caller's would fail. Without
  // any, another connection could commit between the two reads and pair a lot with listings from a
  // later state.
  if (!connection.in_transaction()) {
    auto begun = Transaction::read(connection);
    if (!begun) return fail(std::move(begun.error()));
    snapshot.emplace(std::move(*begun));
  }
  // The statement that reads the rows lives inside read_rows() and is reset when that returns,
  // before the listings are read and before the commit below.
  auto rows = read_rows();
  if (!rows) return rows;
  if constexpr (std::is_same_v<T, Lot>) {
    if (auto attached = attach_listings(connection, *rows); !attached) return fail(std::move(attached.error()));
  } else {
    // One query for each lot, from the same cached statement: a page of 50 lots runs 50 of them
    // after the one that read the rows.
    for (Lot& lot : *rows) {
      if (auto attached = attach_listings(connection, lot); !attached) return fail(std::move(attached.error()));
    }
  }
  // Only a transaction begun here is ended here; the caller's stays open. The early returns above
  // leave without a commit, and the transaction then ends as `snapshot` is destroyed.
  if (snapshot) {
    if (auto ended = snapshot->commit(); !ended) return fail(std::move(ended.error()));
  }
  return rows;
}

// A lot with no listing type stays nullopt, so bind() gets its optional overload and not some text
// that stands for "none".
std::optional<std::string> listing_type_text(const Lot& lot) {
  if (!lot.listing_type) return std::nullopt;
  return std::string(to_string(*lot.listing_type));
}

}  // namespace

// A missing id is a NotFound error here, while find_lot_numbered() answers the same case with an
// empty optional.
Result<Lot> find_lot(Connection& connection, RecordId id) {
  return with_listings<Lot>(connection, [&]() -> Result<Lot> {
    auto statement = connection.prepare(GAVELRY_SQLITE_SELECT_LOT " WHERE id = ?1");
    if (!statement) return fail(std::move(statement.error()));
    statement->bind(1, id);
    auto row = statement->step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) return fail(ErrorKind::NotFound, "there is no lot with id " + std::to_string(id));
    return read_lot(*statement);
  });
}

// Writes every column in the list from `lot`, including fields that are empty, so pass a lot that
// was read in full and then changed. The lot number and creation time are not in the list and keep
// their stored values, and the listings are left to write_listing(). An id with no row changes
// nothing and is not reported.
Result<void> write_lot(Connection& connection, const Lot& lot) {
  auto statement = connection.prepare(
      "UPDATE lots SET platform = ?2, title = ?3, description = ?4, item_count = ?5, starting_price = ?6, "
      "reserve_price = ?7, current_bid = ?8, bid_count = ?9, status = ?10, scheduled_at = ?11, updated_at = ?12, "
      "winning_bid = ?13, winner_name = ?14, started_at = ?15, ended_at = ?16, listing_type = ?17, "
      "buy_now_price = ?18, quantity = ?19 WHERE id = ?1");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, lot.id)
      .bind(2, to_string(lot.platform))
      .bind(3, lot.title)
      .bind(4, lot.description)
      .bind(5, lot.item_count)
      .bind(6, lot.starting_price)
      .bind(7, lot.reserve_price)
      .bind(8, lot.current_bid)
      .bind(9, lot.bid_count)
      .bind(10, to_string(lot.status))
      .bind(11, lot.scheduled_at)
      .bind(12, lot.updated_at)
      .bind(13, lot.winning_bid)
      .bind(14, lot.winner_name)
      .bind(15, lot.started_at)
      .bind(16, lot.ended_at)
      .bind(17, listing_type_text(lot))
      .bind(18, lot.buy_now_price)
      .bind(19, lot.quantity);
  return statement->run();
}

// The first call for a day inserts 1 and returns it; the next meets that row, raises it to 2 and
// returns 2. Raising and reading in one statement means two writers cannot get the same number.
// The count is an ordinary row, so rolling back the transaction takes the step back too.
Result<std::int64_t> next_sequence(Connection& connection, std::string_view day) {
  auto statement = connection.prepare(
      "INSERT INTO lot_sequence (day, last) VALUES (?1, 1) "
      "ON CONFLICT (day) DO UPDATE SET last = last + 1 RETURNING last");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, day);
  return first_integer(*statement, "the lot sequence returned no number");
}

// A new lot starts with a bid count of 0 whatever `lot` says. Its current and winning bid, winner,
// start and end are not in the list either and take the table's defaults, and its listings need
// their own write_listing() calls. The returned id is the one SQLite gave the row; lot.id is not
// used.
Result<RecordId> insert_lot(Connection& connection, const Lot& lot) {
  auto statement = connection.prepare(
      "INSERT INTO lots (lot_number, platform, title, description, item_count, starting_price, reserve_price, "
      "bid_count, status, scheduled_at, created_at, updated_at, listing_type, buy_now_price, quantity) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, ?9, ?10, ?11, ?12, ?13, ?14) RETURNING id");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, lot.lot_number)
      .bind(2, to_string(lot.platform))
      .bind(3, lot.title)
      .bind(4, lot.description)
      .bind(5, lot.item_count)
      .bind(6, lot.starting_price)
      .bind(7, lot.reserve_price)
      .bind(8, to_string(lot.status))
      .bind(9, lot.scheduled_at)
      .bind(10, lot.created_at)
      .bind(11, lot.updated_at)
      .bind(12, listing_type_text(lot))
      .bind(13, lot.buy_now_price)
      .bind(14, lot.quantity);
  return first_integer(*statement, "inserting a lot returned no id");
}

Result<RecordId> insert_bid(Connection& connection, const Bid& bid) {
  // The new bid leads: whichever bid led before no longer does.
  auto outbid = connection.prepare("UPDATE bids SET is_winning = 0 WHERE lot_id = ?1 AND is_winning = 1");
  if (!outbid) return fail(std::move(outbid.error()));
  // This has to run before the insert: afterwards it would clear the mark of the new bid as well.
  // Should the insert then fail, only the caller's rollback brings the old leader's mark back.
  outbid->bind(1, bid.lot_id);
  if (auto ran = outbid->run(); !ran) return fail(std::move(ran.error()));

  auto statement = connection.prepare(
      "INSERT INTO bids (lot_id, bidder_id, bidder_name, platform, amount, bid_at, is_winning, is_auto_bid) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) RETURNING id");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, bid.lot_id)
      .bind(2, bid.bidder_id)
      .bind(3, bid.bidder_name)
      .bind(4, to_string(bid.platform))
      .bind(5, bid.amount)
      .bind(6, bid.bid_at)
      .bind(7, std::int64_t{bid.is_winning ? 1 : 0})
      .bind(8, std::int64_t{bid.is_auto_bid ? 1 : 0});
  return first_integer(*statement, "inserting a bid returned no id");
}

// Reads totals kept by status and platform instead of counting lots. A status or platform that
// does not parse fails the whole read, since leaving its row out would make the totals quietly too
// small.
Result<std::vector<LotCount>> select_lot_counts(Connection& connection) {
  auto statement = connection.prepare("SELECT status, platform, lots, revenue FROM lot_counts");
  if (!statement) return fail(std::move(statement.error()));
  return read_all<LotCount>(*statement, [](const Statement& row) -> Result<LotCount> {
    const auto status = parse_status(row.text(0));
    const auto platform = parse_platform(row.text(1));
    if (!status || !platform) return fail(ErrorKind::Internal, "the lot counts hold an unknown status or platform");
    return LotCount{*status, *platform, row.int64(2), row.int64(3)};
  });
}

// A missing row is an Internal error and not a total of 0.
Result<std::int64_t> read_bid_total(Connection& connection) {
  return single_integer(connection, "SELECT bids FROM bid_totals WHERE one = 1");
}

// SQLite has no row locks, so this is a plain read. What keeps other writers away is the write
// transaction the caller already holds; called without one, find_lot() reads in a transaction of
// its own and nothing is held afterwards.
Result<Lot> lock_lot(Connection& connection, RecordId id) { return find_lot(connection, id); }

// count(*) gives a row even when nothing matches, so an unknown id is 0 and then false, not an
// error.
Result<bool> lot_exists(Connection& connection, RecordId id) {
  auto count = single_integer(connection, "SELECT count(*) FROM lots WHERE id = ?1", {id});
  if (!count) return fail(std::move(count.error()));
  return *count > 0;
}

Result<std::vector<Lot>> select_lots(Connection& connection, const LotFilter& filter) {
  // The bits pick the entry of kSelectLots: status and search without platform is 1 + 4 = 5, the
  // text that tests status and then searches. A new filter needs a new bit and twice as many
  // texts, in the same order.
  const std::size_t combination =
      (filter.status ? 1u : 0u) | (filter.platform ? 2u : 0u) | (filter.search ? 4u : 0u);
  return with_listings<std::vector<Lot>>(connection, [&]() -> Result<std::vector<Lot>> {
    auto statement = connection.prepare(kSelectLots[combination]);
    if (!statement) return fail(std::move(statement.error()));
    if (filter.status) statement->bind(1, to_string(*filter.status));
    if (filter.platform) statement->bind(2, to_string(*filter.platform));
    // SQLite takes a negative LIMIT as no limit, so an absent limit is bound as -1 and the offset
    // still applies.
    statement->bind(3, filter.limit.value_or(-1)).bind(4, filter.offset);
    // Bound only when there is a search: the other texts stop at ?4, and binding a fifth value to
    // them would be out of range and fail the next step(). The sought text is folded as lower()
    // folds the columns; without that, "Lamp" would never match.
    if (filter.search) statement->bind(5, ascii_lower(*filter.search));
    return read_all<Lot>(*statement, read_lot);
  });
}

// Both texts number the page's parameters ?2 and ?3, so only the lot's id depends on which was
// chosen. Without a lot id the bids of all lots are paged together, newest first.
Result<std::vector<Bid>> select_bids(Connection& connection, std::optional<RecordId> lot_id, const Page& page) {
  auto statement = connection.prepare(lot_id ? GAVELRY_SQLITE_SELECT_BID " WHERE bids.lot_id = ?1" GAVELRY_BIDS_PAGE
                                             : GAVELRY_SQLITE_SELECT_BID GAVELRY_BIDS_PAGE);
  if (!statement) return fail(std::move(statement.error()));
  if (lot_id) statement->bind(1, *lot_id);
  statement->bind(2, page.limit.value_or(-1)).bind(3, page.offset);
  return read_all<Bid>(*statement, read_bid);
}

// There is no WHERE clause, so the table is expected to hold a single row. If it is empty the
// answer is an Internal error, not generation 0.
Result<std::int64_t> read_generation(Connection& connection) {
  return single_integer(connection, "SELECT value FROM store_generation");
}

Result<bool> delete_lot_row(Connection& connection, RecordId id) {
  // The bids go by ON DELETE CASCADE; the triggers count both.
  auto statement = connection.prepare("DELETE FROM lots WHERE id = ?1 RETURNING id");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, id);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return false;
  if (auto rest = statement->run(); !rest) return fail(std::move(rest.error()));
  return true;
}

// Photos that share a position are ordered by id, so the order is the same at each read. An
// unknown lot gives an empty list, not NotFound.
Result<std::vector<Photo>> select_photos(Connection& connection, RecordId lot_id) {
  auto statement = connection.prepare(GAVELRY_SQLITE_SELECT_PHOTO " WHERE lot_id = ?1 ORDER BY position, id");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, lot_id);
  return read_all<Photo>(*statement, [](const Statement& row) -> Result<Photo> { return read_photo(row); });
}

Result<Photo> find_photo(Connection& connection, RecordId photo_id) {
  auto statement = connection.prepare(GAVELRY_SQLITE_SELECT_PHOTO " WHERE id = ?1");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, photo_id);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return fail(ErrorKind::NotFound, "there is no photo with id " + std::to_string(photo_id));
  return read_photo(*statement);
}

// Spreads a photo over two tables: its measurements in photos, its image bytes in photo_files
// under the same id. The first insert must come first because it produces that id. If the second
// fails, the first row remains until the caller rolls back.
Result<RecordId> insert_photo(Connection& connection, RecordId lot_id, std::int64_t position, const NewPhoto& photo,
                              TimeMs now) {
  auto row = connection.prepare(
      "INSERT INTO photos (lot_id, position, width, height, bytes, source_hash, created_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) RETURNING id");
  if (!row) return fail(std::move(row.error()));
  row->bind(1, lot_id)
      .bind(2, position)
      .bind(3, photo.width)
      .bind(4, photo.height)
      .bind(5, static_cast<std::int64_t>(photo.display.size()))
      .bind(6, photo.source_hash)
      .bind(7, now);
  auto id = first_integer(*row, "inserting a photo returned no id");
  if (!id) return id;
  // `row` stays in scope until the function returns, so the insert is run to its end here before
  // the next statement begins.
  if (auto rest = row->run(); !rest) return fail(std::move(rest.error()));

  auto files = connection.prepare("INSERT INTO photo_files (photo_id, display, thumb) VALUES (?1, ?2, ?3)");
  if (!files) return fail(std::move(files.error()));
  files->bind(1, *id).bind_blob(2, photo.display).bind_blob(3, photo.thumb);
  if (auto ran = files->run(); !ran) return fail(std::move(ran.error()));
  return id;
}

// Moves this photo only. The others keep their positions, so a new order takes a call for each
// photo that moves.
Result<void> write_photo_position(Connection& connection, RecordId photo_id, std::int64_t position) {
  auto statement = connection.prepare("UPDATE photos SET position = ?2 WHERE id = ?1");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, photo_id).bind(2, position);
  return statement->run();
}

// Unlike delete_lot_row() this does not tell whether there was a row: an unknown id succeeds as
// well.
Result<void> delete_photo_row(Connection& connection, RecordId photo_id) {
  auto statement = connection.prepare("DELETE FROM photos WHERE id = ?1");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, photo_id);
  return statement->run();
}

// The join needs a row in both tables, so a photo whose bytes are missing is NotFound, just like
// an unknown id. Both texts give the image first and the source hash second, which lets one return
// serve either size.
Result<PhotoFile> read_photo_file(Connection& connection, RecordId photo_id, PhotoSize size) {
  // One literal per size: a column name cannot be a parameter.
  auto statement = connection.prepare(
      size == PhotoSize::Display
          ? "SELECT photo_files.display, photos.source_hash FROM photo_files JOIN photos ON photos.id = photo_id "
            "WHERE photo_id = ?1"
          : "SELECT photo_files.thumb, photos.source_hash FROM photo_files JOIN photos ON photos.id = photo_id "
            "WHERE photo_id = ?1");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, photo_id);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return fail(ErrorKind::NotFound, "there is no photo with id " + std::to_string(photo_id));
  return PhotoFile{statement->blob(0), statement->text(1)};
}

// The window includes its start and leaves out its end: for {1000, 2000} a lot created at 1000
// counts and one at 2000 belongs to the next window. Windows that follow each other therefore
// count no lot twice. count_bids_placed() uses the same rule.
Result<std::int64_t> count_lots_created(Connection& connection, DayWindow window) {
  return single_integer(connection, "SELECT count(*) FROM lots WHERE created_at >= ?1 AND created_at < ?2",
                        {window.start, window.end});
}

Result<std::int64_t> count_bids_placed(Connection& connection, DayWindow window) {
  return single_integer(connection, "SELECT count(*) FROM bids WHERE bid_at >= ?1 AND bid_at < ?2",
                        {window.start, window.end});
}

// Each of these is one statement over a JSON array of the lots' values,
// json_each the outer loop and each lot found by its id.
Result<void> write_sales(Connection& connection, const std::vector<Lot>& lots) {
  if (lots.empty()) return {};
  // The numbers after ->> are positions in each lot's inner array, with the id at 0. sales_json()
  // must write its values in this same order, because a swapped pair would land in the wrong
  // columns without an error. An id that matches no lot is passed over.
  auto statement = connection.prepare(
      "UPDATE lots SET status = r.value ->> 1, current_bid = r.value ->> 2, bid_count = r.value ->> 3, "
      "winning_bid = r.value ->> 4, winner_name = r.value ->> 5, started_at = r.value ->> 6, "
      "ended_at = r.value ->> 7, updated_at = r.value ->> 8 FROM json_each(?1) AS r WHERE lots.id = r.value ->> 0");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, sales_json(lots));
  return statement->run();
}

Result<void> write_bidding(Connection& connection, const std::vector<Lot>& lots) {
  if (lots.empty()) return {};
  // For an element [7, 2500, 3, 9000], lot 7 gets current bid 2500, bid count 3 and update time
  // 9000. Status, winner and times of sale are left alone; write_sales() sets those.
  auto statement = connection.prepare(
      "UPDATE lots SET current_bid = r.value ->> 1, bid_count = r.value ->> 2, updated_at = r.value ->> 3 "
      "FROM json_each(?1) AS r WHERE lots.id = r.value ->> 0");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, bidding_json(lots));
  return statement->run();
}

Result<void> write_listing_ids(Connection& connection, Platform platform,
                               const std::vector<std::pair<RecordId, std::string>>& ids) {
  if (ids.empty()) return {};
  // Where the lot already has a listing on this platform, only its listing id changes, and
  // category, export marks and the rest stay. Otherwise a new row is made with just these three
  // columns filled in.
  auto statement = connection.prepare(
      "INSERT INTO listings (lot_id, platform, listing_id) SELECT r.value ->> 0, ?1, r.value ->> 1 "
      "FROM json_each(?2) AS r WHERE true "
      "ON CONFLICT (lot_id, platform) DO UPDATE SET listing_id = excluded.listing_id");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, to_string(platform)).bind(2, listing_ids_json(ids));
  return statement->run();
}

// Reads a list so that no match comes back as an empty list, which becomes an empty optional.
// Errors from SQLite stay errors, so a caller can tell "no such number" from a failed read.
Result<std::optional<Lot>> find_lot_numbered(Connection& connection, std::string_view lot_number) {
  auto lots = with_listings<std::vector<Lot>>(connection, [&]() -> Result<std::vector<Lot>> {
    auto statement = connection.prepare(GAVELRY_SQLITE_SELECT_LOT " WHERE lot_number = ?1");
    if (!statement) return fail(std::move(statement.error()));
    statement->bind(1, lot_number);
    return read_all<Lot>(*statement, read_lot);
  });
  if (!lots) return fail(std::move(lots.error()));
  if (lots->empty()) return std::optional<Lot>();
  return std::optional<Lot>(std::move(lots->front()));
}

Result<std::vector<Lot>> select_lots_titled(Connection& connection, std::string_view title, int limit) {
  return with_listings<std::vector<Lot>>(connection, [&]() -> Result<std::vector<Lot>> {
    // Compares the whole title, where the search in select_lots() finds a part of it. With more
    // matches than `limit`, the lowest ids are returned.
    auto statement = connection.prepare(GAVELRY_SQLITE_SELECT_LOT " WHERE title = ?1 ORDER BY id LIMIT ?2");
    if (!statement) return fail(std::move(statement.error()));
    statement->bind(1, title).bind(2, static_cast<std::int64_t>(limit));
    return read_all<Lot>(*statement, read_lot);
  });
}

// An empty optional means that no import with this hash is on record; otherwise the value is the
// time it was imported.
Result<std::optional<TimeMs>> find_results_import(Connection& connection, std::string_view hash) {
  auto statement = connection.prepare("SELECT imported_at FROM result_imports WHERE hash = ?1");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, hash);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return std::optional<TimeMs>();
  return std::optional<TimeMs>(statement->int64(0));
}

// There is no ON CONFLICT clause, unlike in write_document(): a row that the table's constraints
// refuse comes back as an error and leaves the earlier record as it was.
Result<void> insert_results_import(Connection& connection, std::string_view hash, std::string_view report,
                                   std::int64_t rows, TimeMs at) {
  auto statement =
      connection.prepare("INSERT INTO result_imports (hash, report, rows, imported_at) VALUES (?1, ?2, ?3, ?4)");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, hash).bind(2, report).bind(3, rows).bind(4, at);
  return statement->run();
}

// No document under this name is an empty optional, which differs from a stored document whose
// text is empty.
Result<std::optional<std::string>> read_document(Connection& connection, std::string_view name) {
  auto statement = connection.prepare("SELECT document FROM documents WHERE name = ?1");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, name);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return std::optional<std::string>();
  return std::optional<std::string>(statement->text(0));
}

// `excluded` is the row that the insert tried to add, so a second write under the same name
// replaces the text and its time together.
Result<void> write_document(Connection& connection, std::string_view name, const std::string& document, TimeMs now) {
  auto statement = connection.prepare(
      "INSERT INTO documents (name, document, updated_at) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (name) DO UPDATE SET document = excluded.document, updated_at = excluded.updated_at");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, name).bind(2, document).bind(3, now);
  return statement->run();
}

Result<std::optional<std::string>> read_settings_document(Connection& connection) {
  auto statement = connection.prepare("SELECT document FROM settings WHERE one = 1");
  if (!statement) return fail(std::move(statement.error()));
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return std::optional<std::string>();
  return std::optional<std::string>(statement->text(0));
}

// The key is the constant 1, so every write after the first meets that same row and replaces it;
// read_settings_document() looks for the same key.
Result<void> write_settings_document(Connection& connection, const std::string& document, TimeMs now) {
  auto statement = connection.prepare(
      "INSERT INTO settings (one, document, updated_at) VALUES (1, ?1, ?2) "
      "ON CONFLICT (one) DO UPDATE SET document = excluded.document, updated_at = excluded.updated_at");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, document).bind(2, now);
  return statement->run();
}

// Replaces the whole listing of this lot on this platform: a field left empty in `listing`
// overwrites the stored one, its listing id and export marks included. Change a listing by reading
// it, altering it and writing it back; write_listing_ids() and write_export_marks() touch only
// their own columns. The lot comes from `lot_id`, the platform from the listing.
Result<void> write_listing(Connection& connection, RecordId lot_id, const Listing& listing) {
  auto statement = connection.prepare(
      "INSERT INTO listings (lot_id, platform, lot_number, category, condition, shipping_profile, listing_id, "
      "exported_at, export_hash, title, description, aspects, without_reserve) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13) "
      "ON CONFLICT (lot_id, platform) DO UPDATE SET lot_number = excluded.lot_number, "
      "category = excluded.category, condition = excluded.condition, shipping_profile = excluded.shipping_profile, "
      "listing_id = excluded.listing_id, exported_at = excluded.exported_at, export_hash = excluded.export_hash, "
      "title = excluded.title, description = excluded.description, aspects = excluded.aspects, "
      "without_reserve = excluded.without_reserve");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, lot_id)
      .bind(2, to_string(listing.platform))
      .bind(3, listing.lot_number)
      .bind(4, listing.category)
      .bind(5, listing.condition)
      .bind(6, listing.shipping_profile)
      .bind(7, listing.listing_id)
      .bind(8, listing.exported_at)
      .bind(9, listing.export_hash)
      .bind(10, listing.title)
      .bind(11, listing.description)
      .bind(12, aspects_json(listing.aspects))
      .bind(13, std::int64_t{listing.without_reserve ? 1 : 0});
  return statement->run();
}

// Returns the ids that were marked, in no promised order. An id whose lot no longer exists finds
// no match in the join and is missing from the result, so comparing the result with `lots` shows
// which were passed over. All marks share one time and one hash; only the lot number differs from
// lot to lot.
Result<std::vector<RecordId>> write_export_marks(Connection& connection, Platform platform,
                                                 const std::vector<ExportedLot>& lots, TimeMs at,
                                                 std::string_view hash) {
  // One statement for the file: a statement a lot would open RETURNING's
  // buffer and run the generation trigger's statement ten thousand times.
  // CROSS JOIN keeps the file's lots the outer loop, each a look-up by id;
  // "WHERE true" tells the parser that ON CONFLICT is the upsert's.
  auto statement = connection.prepare(
      "INSERT INTO listings (lot_id, platform, lot_number, exported_at, export_hash) "
      "SELECT lots.id, ?1, marks.value ->> 1, ?2, ?3 FROM json_each(?4) AS marks "
      "CROSS JOIN lots ON lots.id = marks.value ->> 0 WHERE true "
      "ON CONFLICT (lot_id, platform) DO UPDATE SET lot_number = excluded.lot_number, "
      "exported_at = excluded.exported_at, export_hash = excluded.export_hash RETURNING lot_id");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, to_string(platform)).bind(2, at).bind(3, hash).bind(4, exported_lots_json(lots));
  return read_all<RecordId>(*statement, [](const Statement& row) -> Result<RecordId> { return row.int64(0); });
}

// Listings without a lot number are filtered out in the query, so the text read for each pair is
// never NULL.
Result<std::vector<std::pair<std::string, RecordId>>> select_listing_numbers(Connection& connection, Platform platform) {
  auto statement = connection.prepare(
      "SELECT lot_number, lot_id FROM listings WHERE platform = ?1 AND lot_number IS NOT NULL");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, to_string(platform));
  return read_all<std::pair<std::string, RecordId>>(
      *statement, [](const Statement& row) -> Result<std::pair<std::string, RecordId>> {
        return std::pair<std::string, RecordId>{row.text(0), row.int64(1)};
      });
}

// An empty optional says the number is free on this platform. The same number on another platform
// does not count.
Result<std::optional<RecordId>> find_listing_owner(Connection& connection, Platform platform,
                                                  std::string_view lot_number) {
  auto statement = connection.prepare("SELECT lot_id FROM listings WHERE platform = ?1 AND lot_number = ?2");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, to_string(platform)).bind(2, lot_number);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return std::optional<RecordId>();
  return std::optional<RecordId>(statement->int64(0));
}

}  // namespace gavelry::store::sqlite
