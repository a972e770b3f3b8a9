/*
 * Copies a whole SQLite store into an empty PostgreSQL one, row by row and with the ids unchanged.
 * The source is read under a single read transaction and the target filled under a single write
 * transaction, so the rows are one consistent state and arrive together or not at all. The copy
 * functions pair a SELECT with an INSERT through each_row, and a shared CopySummary collects the
 * counts. Lots go first because bids, photos and listings refer to them; the id sequences are set
 * last, just before the commit.
 */
#include "store/copy/sqlite_to_postgres.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

#include "store/postgres/connection.hpp"
#include "store/postgres/schema.hpp"
#include "store/postgres/transaction.hpp"
#include "store/sqlite/connection.hpp"
#include "store/sqlite/sqlite_store.hpp"
#include "store/sqlite/transaction.hpp"

namespace gavelry::store {
namespace {

namespace pg = postgres;
namespace lite = sqlite;

// Runs a read statement of the SQLite file, handing each row to `row`.
template <class Row>
Result<void> each_row(lite::Connection& connection, std::string_view sql, Row row) {
  // The statement lives for the whole loop; `row` sees it only while it stands on a row and must
  // read its columns before the next step.
  auto statement = connection.prepare(sql);
  if (!statement) return fail(std::move(statement.error()));
  for (;;) {
    auto step = statement->step();
    if (!step) return fail(std::move(step.error()));
    if (!*step) return {};
    if (auto done = row(*statement); !done) return done;
  }
}

// One row of three counts covers the tables checked. lot_sequence is among them because a store
// whose lots were all deleted still has numbers in use. Settings are not: a target that holds only
// settings is accepted, and copy_settings may replace them.
Result<void> refuse_non_empty(pg::Connection& connection) {
  auto rows = connection.query(
      "SELECT (SELECT count(*) FROM lots), (SELECT count(*) FROM bids), (SELECT count(*) FROM lot_sequence)");
  if (!rows) return fail(std::move(rows.error()));
  for (int column = 0; column < 3; ++column) {
    auto count = rows->int64(0, column);
    if (!count) return fail(std::move(count.error()));
    if (*count > 0) {
      return fail(ErrorKind::Conflict,
                  "the PostgreSQL store already holds lots, bids or lot numbers; copy only into an empty one");
    }
  }
  return {};
}

// Inserts the ids explicitly instead of letting PostgreSQL give new ones, so that the lot_id in
// bids, photos and listings still points at the right lot.
Result<void> copy_lots(lite::Connection& from, pg::Connection& to, CopySummary& summary) {
  const std::string insert =
      "INSERT INTO lots (id, lot_number, platform, title, description, item_count, starting_price, reserve_price, "
      "current_bid, bid_count, status, scheduled_at, created_at, updated_at, winning_bid, winner_name, started_at, "
      "ended_at, listing_type, buy_now_price, quantity) VALUES ($1::bigint, $2::text, $3::text, $4::text, $5::text, "
      "$6::bigint, $7::bigint, $8::bigint, $9::bigint, $10::bigint, $11::text, gavelry_time($12::bigint), "
      "gavelry_time($13::bigint), gavelry_time($14::bigint), $15::bigint, $16::text, gavelry_time($17::bigint), "
      "gavelry_time($18::bigint), $19::text, $20::bigint, $21::bigint)";
  return each_row(
      from,
      "SELECT id, lot_number, platform, title, description, item_count, starting_price, reserve_price, current_bid, "
      "bid_count, status, scheduled_at, created_at, updated_at, winning_bid, winner_name, started_at, ended_at, "
      "listing_type, buy_now_price, quantity FROM lots ORDER BY id",
      [&](const lite::Statement& row) -> Result<void> {
        // The SELECT lists its columns in the order of the INSERT, so column n becomes parameter
        // $n+1: status is column 10 and $11. A column added to one statement has to be added to
        // the other and here, at the same place.
        pg::Params params;
        // The optional_ readers serve columns that may be NULL: a lot with no description must not
        // arrive with an empty one.
        params.add(row.int64(0)).add(row.text(1)).add(row.text(2)).add(row.text(3)).add(row.optional_text(4));
        params.add(row.int64(5)).add(row.int64(6)).add(row.optional_int64(7)).add(row.optional_int64(8));
        params.add(row.int64(9)).add(row.text(10)).add(row.optional_int64(11)).add(row.int64(12));
        params.add(row.int64(13)).add(row.optional_int64(14)).add(row.optional_text(15));
        params.add(row.optional_int64(16)).add(row.optional_int64(17));
        params.add(row.optional_text(18)).add(row.optional_int64(19)).add(row.optional_int64(20));
        auto inserted = to.query(insert, params);
        if (!inserted) return fail(std::move(inserted.error()));
        ++summary.lots;
        return {};
      });
}

Result<void> copy_bids(lite::Connection& from, pg::Connection& to, CopySummary& summary) {
  const std::string insert =
      "INSERT INTO bids (id, lot_id, bidder_id, bidder_name, platform, amount, bid_at, is_winning, is_auto_bid) "
      "VALUES ($1::bigint, $2::bigint, $3::text, $4::text, $5::text, $6::bigint, gavelry_time($7::bigint), "
      "$8::boolean, $9::boolean)";
  return each_row(from,
                  "SELECT id, lot_id, bidder_id, bidder_name, platform, amount, bid_at, is_winning, is_auto_bid "
                  "FROM bids ORDER BY id",
                  [&](const lite::Statement& row) -> Result<void> {
                    pg::Params params;
                    params.add(row.int64(0)).add(row.int64(1)).add(row.text(2)).add(row.optional_text(3));
                    params.add(row.text(4)).add(row.int64(5)).add(row.int64(6));
                    // SQLite has no boolean type; the flags are integers there, and 0 becomes
                    // false, anything else true.
                    params.add(row.int64(7) != 0).add(row.int64(8) != 0);
                    auto inserted = to.query(insert, params);
                    if (!inserted) return fail(std::move(inserted.error()));
                    ++summary.bids;
                    return {};
                  });
}

// A photo's row and its bytes, one photo at a time so that memory holds one
// photo's bytes, not the store's.
Result<void> copy_photos(lite::Connection& from, pg::Connection& to, CopySummary& summary) {
  const std::string insert_row =
      "INSERT INTO photos (id, lot_id, position, width, height, bytes, source_hash, created_at) "
      "VALUES ($1::bigint, $2::bigint, $3::bigint, $4::bigint, $5::bigint, $6::bigint, $7::text, "
      "gavelry_time($8::bigint))";
  const std::string insert_files =
      "INSERT INTO photo_files (photo_id, display, thumb) VALUES ($1::bigint, $2::bytea, $3::bytea)";
  return each_row(
      from,
      "SELECT photos.id, lot_id, position, width, height, bytes, source_hash, created_at, display, thumb "
      "FROM photos JOIN photo_files ON photo_files.photo_id = photos.id ORDER BY photos.id",
      [&](const lite::Statement& row) -> Result<void> {
        pg::Params params;
        // Columns 0 to 7 of the joined row make the photos row; 8 and 9, the two blobs, go to
        // photo_files afterwards under the same id, column 0.
        params.add(row.int64(0)).add(row.int64(1)).add(row.int64(2)).add(row.int64(3)).add(row.int64(4));
        params.add(row.int64(5)).add(row.text(6)).add(row.int64(7));
        if (auto inserted = to.query(insert_row, params); !inserted) return fail(std::move(inserted.error()));
        auto files = to.query(insert_files, pg::Params().add(row.int64(0)).add_bytes(row.blob(8)).add_bytes(row.blob(9)));
        if (!files) return fail(std::move(files.error()));
        ++summary.photos;
        return {};
      });
}

Result<void> copy_listings(lite::Connection& from, pg::Connection& to, CopySummary& summary) {
  // A listing is known by its lot and platform and has no id column, which is why continue_ids
  // leaves this table out.
  const std::string insert =
      "INSERT INTO listings (lot_id, platform, lot_number, category, condition, shipping_profile, listing_id, "
      "exported_at, export_hash, title, description, aspects, without_reserve) VALUES ($1::bigint, $2::text, "
      "$3::text, $4::text, $5::text, $6::text, $7::text, gavelry_time($8::bigint), $9::text, $10::text, $11::text, "
      "$12::json, $13::boolean)";
  return each_row(from,
                  "SELECT lot_id, platform, lot_number, category, condition, shipping_profile, listing_id, "
                  "exported_at, export_hash, title, description, aspects, without_reserve FROM listings "
                  "ORDER BY lot_id, platform",
                  [&](const lite::Statement& row) -> Result<void> {
                    pg::Params params;
                    params.add(row.int64(0)).add(row.text(1)).add(row.optional_text(2)).add(row.optional_text(3));
                    params.add(row.optional_text(4)).add(row.optional_text(5)).add(row.optional_text(6));
                    params.add(row.optional_int64(7)).add(row.optional_text(8));
                    // The aspects' JSON text goes over as it is: both stores keep the same pairs.
                    params.add(row.optional_text(9)).add(row.optional_text(10)).add(row.optional_text(11));
                    params.add(row.int64(12) != 0);
                    auto inserted = to.query(insert, params);
                    if (!inserted) return fail(std::move(inserted.error()));
                    ++summary.listings;
                    return {};
                  });
}

Result<void> copy_sequences(lite::Connection& from, pg::Connection& to, CopySummary& summary) {
  // Carries each day's last number, so a number already used, even by a lot since deleted, is not
  // given out again on that day: after a last of 7 the next is 8.
  return each_row(from, "SELECT day, last FROM lot_sequence ORDER BY day", [&](const lite::Statement& row) -> Result<void> {
    auto inserted = to.query("INSERT INTO lot_sequence (day, last) VALUES ($1::text, $2::bigint)",
                             pg::Params().add(row.text(0)).add(row.int64(1)));
    if (!inserted) return fail(std::move(inserted.error()));
    ++summary.days;
    return {};
  });
}

// The highest id the SQLite file has ever given out in `table`: AUTOINCREMENT
// keeps it in sqlite_sequence, beyond the rows still there.
Result<std::int64_t> highest_id(lite::Connection& from, std::string_view table) {
  // Two-argument max() is SQLite's scalar form and yields NULL when either side is NULL, so both
  // sides are coalesced to 0. With rows up to 40 and a sequence at 45 the answer is 45; a table
  // never used gives 0. A table name other than lots or bids selects the photos statement.
  std::int64_t highest = 0;
  // One literal per table: a table name cannot be a parameter.
  const std::string sql = table == "lots"     ? "SELECT max(coalesce((SELECT max(id) FROM lots), 0), "
                                                "coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'lots'), 0))"
                          : table == "bids"   ? "SELECT max(coalesce((SELECT max(id) FROM bids), 0), "
                                                "coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'bids'), 0))"
                                              : "SELECT max(coalesce((SELECT max(id) FROM photos), 0), "
                                                "coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'photos'), 0))";
  auto read = each_row(from, sql, [&](const lite::Statement& row) -> Result<void> {
    highest = row.int64(0);
    return {};
  });
  if (!read) return fail(std::move(read.error()));
  return highest;
}

// The next id the PostgreSQL table gives is one past the highest copied.
Result<void> continue_ids(lite::Connection& from, pg::Connection& to) {
  // Inserting explicit ids does not advance a PostgreSQL sequence; left alone, it would give new
  // rows ids that copied rows already hold.
  for (const char* table : {"lots", "bids", "photos"}) {
    // A highest id of 45 makes the next one 46; a table never used gives 1, the lowest value such
    // a sequence takes by default.
    auto highest = highest_id(from, table);
    if (!highest) return fail(std::move(highest.error()));
    // setval(.., n, false): the next value is n.
    auto set = to.query("SELECT setval(pg_get_serial_sequence($1::text, 'id'), $2::bigint, false)",
                        pg::Params().add(table).add(*highest + 1));
    if (!set) return fail(std::move(set.error()));
  }
  return {};
}

// The settings document, when the file has one: the copy's settings then
// hold for the team.
Result<void> copy_settings(lite::Connection& from, pg::Connection& to) {
  return each_row(from, "SELECT document, updated_at FROM settings WHERE one = 1",
                  [&](const lite::Statement& row) -> Result<void> {
                    // Runs only if the file has a settings row; without one the target's settings
                    // stay. A row already in the target is overwritten, since refuse_non_empty
                    // does not look at settings.
                    auto written = to.query(
                        "INSERT INTO settings (one, document, updated_at) VALUES (1, $1::text, gavelry_time($2::bigint)) "
                        "ON CONFLICT (one) DO UPDATE SET document = excluded.document, updated_at = excluded.updated_at",
                        pg::Params().add(row.text(0)).add(row.int64(1)));
                    if (!written) return fail(std::move(written.error()));
                    return {};
                  });
}

}  // namespace

Result<CopySummary> copy_sqlite_to_postgres(const std::string& sqlite_path, const std::string& conninfo) {
  std::error_code error;
  // Taking an error_code, the check reports a path it cannot examine as not found instead of
  // throwing. It comes before opening because opening a SQLite path can create the file.
  if (!std::filesystem::is_regular_file(sqlite_path, error)) {
    return fail(ErrorKind::NotFound, "there is no SQLite store at '" + sqlite_path + "'");
  }
  // Checks the file is a Gavelry store and brings it to the current schema.
  if (auto opened = open_sqlite_store(sqlite_path); !opened) return fail(std::move(opened.error()));

  // The store opened for the check is gone by now, as `opened` ended with the if statement; the
  // copy reads through a connection of its own.
  auto source = lite::Connection::open(sqlite_path);
  if (!source) return fail(std::move(source.error()));
  // Held until the function returns: the copy functions run separate SELECTs, and without one
  // snapshot a bid could be read whose lot was added after the lots were copied.
  auto snapshot = lite::Transaction::read(**source);
  if (!snapshot) return fail(std::move(snapshot.error()));

  auto target = pg::Connection::open(conninfo);
  if (!target) return fail(std::move(target.error()));
  // Runs before the copy's transaction starts, so a copy that fails later leaves the target with
  // its schema but no copied rows.
  if (auto migrated = pg::migrate(**target); !migrated) return fail(std::move(migrated.error()));
  auto transaction = pg::Transaction::write(**target);
  if (!transaction) return fail(std::move(transaction.error()));
  if (auto empty = refuse_non_empty(**target); !empty) return fail(std::move(empty.error()));

  CopySummary summary;
  // From here a return on failure skips the commit, and PostgreSQL discards what was inserted.
  // Bids, photos and listings must follow the lots whose ids they carry.
  if (auto lots = copy_lots(**source, **target, summary); !lots) return fail(std::move(lots.error()));
  if (auto bids = copy_bids(**source, **target, summary); !bids) return fail(std::move(bids.error()));
  if (auto photos = copy_photos(**source, **target, summary); !photos) return fail(std::move(photos.error()));
  if (auto listings = copy_listings(**source, **target, summary); !listings) {
    return fail(std::move(listings.error()));
  }
  if (auto days = copy_sequences(**source, **target, summary); !days) return fail(std::move(days.error()));
  if (auto settings = copy_settings(**source, **target); !settings) return fail(std::move(settings.error()));
  // Last, because setval is not undone by a rollback: by now every row is in, and only the commit
  // is left to do.
  if (auto ids = continue_ids(**source, **target); !ids) return fail(std::move(ids.error()));
  if (auto committed = transaction->commit(); !committed) return fail(std::move(committed.error()));
  return summary;
}

}  // namespace gavelry::store
