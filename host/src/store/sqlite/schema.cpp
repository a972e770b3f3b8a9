#include "store/sqlite/schema.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <string_view>

#include "store/sqlite/transaction.hpp"

namespace gavelry::store::sqlite {
namespace {

// Version 1: lots, their bids, and the per-day counter behind lot numbers
// (numbers are never reused, so the counter is kept rather than derived).
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE lots (
  id             INTEGER PRIMARY KEY AUTOINCREMENT,
  lot_number     TEXT    NOT NULL UNIQUE,
  platform       TEXT    NOT NULL CHECK (platform IN ('WHATNOT', 'HIBID', 'PROXIBID', 'PELLORA', 'OTHER')),
  title          TEXT    NOT NULL,
  description    TEXT,
  item_count     INTEGER NOT NULL,
  starting_price INTEGER NOT NULL,
  reserve_price  INTEGER,
  current_bid    INTEGER,
  bid_count      INTEGER NOT NULL DEFAULT 0,
  status         TEXT    NOT NULL CHECK (status IN ('DRAFT', 'SCHEDULED', 'LIVE', 'ENDED', 'SOLD', 'NO_SALE')),
  scheduled_at   INTEGER,
  created_at     INTEGER NOT NULL,
  updated_at     INTEGER NOT NULL,
  winning_bid    INTEGER,
  winner_name    TEXT
);
CREATE TABLE bids (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  lot_id      INTEGER NOT NULL REFERENCES lots (id) ON DELETE CASCADE,
  bidder_id   TEXT    NOT NULL,
  bidder_name TEXT,
  platform    TEXT    NOT NULL,
  amount      INTEGER NOT NULL,
  bid_at      INTEGER NOT NULL,
  is_winning  INTEGER NOT NULL DEFAULT 0,
  is_auto_bid INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX bids_by_lot ON bids (lot_id);
CREATE TABLE lot_sequence (
  day  TEXT PRIMARY KEY,
  last INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

// Version 2: what the dashboard needs without scanning the tables. When a lot
// ended; indexes for the "today" counts and the newest-first lists; and the
// counts per status and platform (with the revenue of sold lots) and the bid
// total, kept by triggers inside every writing transaction.
constexpr std::string_view kVersion2 = R"sql(
ALTER TABLE lots ADD COLUMN ended_at INTEGER;
UPDATE lots SET ended_at = updated_at WHERE status IN ('ENDED', 'SOLD', 'NO_SALE');

CREATE INDEX lots_by_created ON lots (created_at, id);
CREATE INDEX lots_by_status ON lots (status, created_at, id);
CREATE INDEX lots_by_platform ON lots (platform, created_at, id);
DROP INDEX bids_by_lot;
CREATE INDEX bids_by_lot ON bids (lot_id, bid_at, id);
CREATE INDEX bids_by_time ON bids (bid_at, id);

CREATE TABLE lot_counts (
  status   TEXT    NOT NULL,
  platform TEXT    NOT NULL,
  lots     INTEGER NOT NULL,
  revenue  INTEGER NOT NULL,
  PRIMARY KEY (status, platform)
) WITHOUT ROWID;
WITH statuses (s) AS (VALUES ('DRAFT'), ('SCHEDULED'), ('LIVE'), ('ENDED'), ('SOLD'), ('NO_SALE')),
     platforms (p) AS (VALUES ('WHATNOT'), ('HIBID'), ('PROXIBID'), ('PELLORA'), ('OTHER'))
INSERT INTO lot_counts (status, platform, lots, revenue)
  SELECT s, p,
         (SELECT count(*) FROM lots WHERE status = s AND platform = p),
         (SELECT coalesce(sum(winning_bid), 0) FROM lots WHERE status = s AND platform = p AND s = 'SOLD')
  FROM statuses, platforms;

CREATE TABLE bid_totals (
  one  INTEGER PRIMARY KEY CHECK (one = 1),
  bids INTEGER NOT NULL
);
INSERT INTO bid_totals (one, bids) VALUES (1, (SELECT count(*) FROM bids));

CREATE TRIGGER lot_counts_insert AFTER INSERT ON lots BEGIN
  UPDATE lot_counts
     SET lots = lots + 1,
         revenue = revenue + CASE WHEN NEW.status = 'SOLD' THEN coalesce(NEW.winning_bid, 0) ELSE 0 END
   WHERE status = NEW.status AND platform = NEW.platform;
END;
CREATE TRIGGER lot_counts_delete AFTER DELETE ON lots BEGIN
  UPDATE lot_counts
     SET lots = lots - 1,
         revenue = revenue - CASE WHEN OLD.status = 'SOLD' THEN coalesce(OLD.winning_bid, 0) ELSE 0 END
   WHERE status = OLD.status AND platform = OLD.platform;
END;
CREATE TRIGGER lot_counts_update AFTER UPDATE OF status, platform, winning_bid ON lots
  WHEN OLD.status IS NOT NEW.status OR OLD.platform IS NOT NEW.platform OR OLD.winning_bid IS NOT NEW.winning_bid
BEGIN
  UPDATE lot_counts
     SET lots = lots - 1,
         revenue = revenue - CASE WHEN OLD.status = 'SOLD' THEN coalesce(OLD.winning_bid, 0) ELSE 0 END
   WHERE status = OLD.status AND platform = OLD.platform;
  UPDATE lot_counts
     SET lots = lots + 1,
         revenue = revenue + CASE WHEN NEW.status = 'SOLD' THEN coalesce(NEW.winning_bid, 0) ELSE 0 END
   WHERE status = NEW.status AND platform = NEW.platform;
END;
CREATE TRIGGER bid_totals_insert AFTER INSERT ON bids BEGIN
  UPDATE bid_totals SET bids = bids + 1;
END;
CREATE TRIGGER bid_totals_delete AFTER DELETE ON bids BEGIN
  UPDATE bid_totals SET bids = bids - 1;
END;
)sql";

// Version 3: what the analytics need. When a lot went LIVE, filled for the
// lots already past it from the best the file knows (the scheduled time when
// it is not after the end, else the creation); a covering index of the ended
// lots for the per-period sums; the bid-time index extended to cover the lot,
// for counting the lots bid on in a period.
constexpr std::string_view kVersion3 = R"sql(
ALTER TABLE lots ADD COLUMN started_at INTEGER;
UPDATE lots
   SET started_at = CASE WHEN scheduled_at IS NOT NULL AND scheduled_at <= coalesce(ended_at, updated_at)
                         THEN scheduled_at ELSE created_at END
 WHERE status IN ('LIVE', 'ENDED', 'SOLD', 'NO_SALE');

CREATE INDEX lots_by_end ON lots (ended_at, platform, status, winning_bid, started_at) WHERE ended_at IS NOT NULL;
DROP INDEX bids_by_time;
CREATE INDEX bids_by_time ON bids (bid_at, id, lot_id);
)sql";

// Version 4: a generation number that every change of a lot or bid bumps,
// inside its own transaction, so a reader can tell at a glance whether
// anything (in any process) has changed since it last looked.
constexpr std::string_view kVersion4 = R"sql(
CREATE TABLE store_generation (
  one   INTEGER PRIMARY KEY CHECK (one = 1),
  value INTEGER NOT NULL
);
INSERT INTO store_generation (one, value) VALUES (1, 1);
CREATE TRIGGER generation_lot_insert AFTER INSERT ON lots BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_lot_update AFTER UPDATE ON lots BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_lot_delete AFTER DELETE ON lots BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_bid_insert AFTER INSERT ON bids BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_bid_update AFTER UPDATE ON bids BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_bid_delete AFTER DELETE ON bids BEGIN UPDATE store_generation SET value = value + 1; END;
)sql";

// Version 5: a lot's photos. Their bytes sit in a table of their own, so
// that reading the photos' rows (and the lots with their cover) never pages
// through image data. Adding, moving or deleting a photo changes the lot as
// the pages show it, so these bump the generation too.
constexpr std::string_view kVersion5 = R"sql(
CREATE TABLE photos (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  lot_id      INTEGER NOT NULL REFERENCES lots (id) ON DELETE CASCADE,
  position    INTEGER NOT NULL CHECK (position >= 1),
  width       INTEGER NOT NULL,
  height      INTEGER NOT NULL,
  bytes       INTEGER NOT NULL,
  source_hash TEXT    NOT NULL,
  created_at  INTEGER NOT NULL,
  UNIQUE (lot_id, source_hash)
);
CREATE INDEX photos_by_lot ON photos (lot_id, position);
CREATE TABLE photo_files (
  photo_id INTEGER PRIMARY KEY REFERENCES photos (id) ON DELETE CASCADE,
  display  BLOB NOT NULL,
  thumb    BLOB NOT NULL
);
CREATE TRIGGER generation_photo_insert AFTER INSERT ON photos BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_photo_update AFTER UPDATE ON photos BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_photo_delete AFTER DELETE ON photos BEGIN UPDATE store_generation SET value = value + 1; END;
)sql";

// Version 6: the settings, one JSON document that the API reads and writes.
constexpr std::string_view kVersion6 = R"sql(
CREATE TABLE settings (
  one        INTEGER PRIMARY KEY CHECK (one = 1),
  document   TEXT    NOT NULL,
  updated_at INTEGER NOT NULL
);
)sql";

// Version 7: what the platforms' files need. eBay joins the platforms, which
// a CHECK constraint names, so the lots table is rebuilt (SQLite cannot alter
// a constraint) with the lot's listing type, buy-now price and quantity; its
// indexes and triggers come back as they were, and the id sequence keeps
// its high mark so no deleted lot's id is ever handed out again. Then each
// lot's listing per platform, with its number there unique per platform.
// Runs with foreign keys off (see migrate), so dropping the old table takes
// no bids or photos with it.
constexpr std::string_view kVersion7 = R"sql(
CREATE TABLE lots_new (
  id             INTEGER PRIMARY KEY AUTOINCREMENT,
  lot_number     TEXT    NOT NULL UNIQUE,
  platform       TEXT    NOT NULL
                 CHECK (platform IN ('WHATNOT', 'EBAY', 'HIBID', 'PROXIBID', 'PELLORA', 'OTHER')),
  title          TEXT    NOT NULL,
  description    TEXT,
  item_count     INTEGER NOT NULL,
  starting_price INTEGER NOT NULL,
  reserve_price  INTEGER,
  current_bid    INTEGER,
  bid_count      INTEGER NOT NULL DEFAULT 0,
  status         TEXT    NOT NULL CHECK (status IN ('DRAFT', 'SCHEDULED', 'LIVE', 'ENDED', 'SOLD', 'NO_SALE')),
  scheduled_at   INTEGER,
  created_at     INTEGER NOT NULL,
  updated_at     INTEGER NOT NULL,
  winning_bid    INTEGER,
  winner_name    TEXT,
  ended_at       INTEGER,
  started_at     INTEGER,
  listing_type   TEXT    CHECK (listing_type IN ('AUCTION', 'BUY_NOW')),
  buy_now_price  INTEGER,
  quantity       INTEGER
);
INSERT INTO lots_new (id, lot_number, platform, title, description, item_count, starting_price, reserve_price,
                      current_bid, bid_count, status, scheduled_at, created_at, updated_at, winning_bid,
                      winner_name, ended_at, started_at)
  SELECT id, lot_number, platform, title, description, item_count, starting_price, reserve_price, current_bid,
         bid_count, status, scheduled_at, created_at, updated_at, winning_bid, winner_name, ended_at, started_at
  FROM lots;
DELETE FROM sqlite_sequence WHERE name = 'lots_new';
INSERT INTO sqlite_sequence (name, seq) SELECT 'lots_new', seq FROM sqlite_sequence WHERE name = 'lots';
DROP TABLE lots;
ALTER TABLE lots_new RENAME TO lots;

CREATE INDEX lots_by_created ON lots (created_at, id);
CREATE INDEX lots_by_status ON lots (status, created_at, id);
CREATE INDEX lots_by_platform ON lots (platform, created_at, id);
CREATE INDEX lots_by_end ON lots (ended_at, platform, status, winning_bid, started_at) WHERE ended_at IS NOT NULL;

CREATE TRIGGER lot_counts_insert AFTER INSERT ON lots BEGIN
  UPDATE lot_counts
     SET lots = lots + 1,
         revenue = revenue + CASE WHEN NEW.status = 'SOLD' THEN coalesce(NEW.winning_bid, 0) ELSE 0 END
   WHERE status = NEW.status AND platform = NEW.platform;
END;
CREATE TRIGGER lot_counts_delete AFTER DELETE ON lots BEGIN
  UPDATE lot_counts
     SET lots = lots - 1,
         revenue = revenue - CASE WHEN OLD.status = 'SOLD' THEN coalesce(OLD.winning_bid, 0) ELSE 0 END
   WHERE status = OLD.status AND platform = OLD.platform;
END;
CREATE TRIGGER lot_counts_update AFTER UPDATE OF status, platform, winning_bid ON lots
  WHEN OLD.status IS NOT NEW.status OR OLD.platform IS NOT NEW.platform OR OLD.winning_bid IS NOT NEW.winning_bid
BEGIN
  UPDATE lot_counts
     SET lots = lots - 1,
         revenue = revenue - CASE WHEN OLD.status = 'SOLD' THEN coalesce(OLD.winning_bid, 0) ELSE 0 END
   WHERE status = OLD.status AND platform = OLD.platform;
  UPDATE lot_counts
     SET lots = lots + 1,
         revenue = revenue + CASE WHEN NEW.status = 'SOLD' THEN coalesce(NEW.winning_bid, 0) ELSE 0 END
   WHERE status = NEW.status AND platform = NEW.platform;
END;
CREATE TRIGGER generation_lot_insert AFTER INSERT ON lots BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_lot_update AFTER UPDATE ON lots BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_lot_delete AFTER DELETE ON lots BEGIN UPDATE store_generation SET value = value + 1; END;

WITH statuses (s) AS (VALUES ('DRAFT'), ('SCHEDULED'), ('LIVE'), ('ENDED'), ('SOLD'), ('NO_SALE'))
INSERT INTO lot_counts (status, platform, lots, revenue) SELECT s, 'EBAY', 0, 0 FROM statuses;

CREATE TABLE listings (
  lot_id           INTEGER NOT NULL REFERENCES lots (id) ON DELETE CASCADE,
  platform         TEXT    NOT NULL CHECK (platform IN ('WHATNOT', 'EBAY', 'HIBID', 'PROXIBID')),
  lot_number       TEXT,
  category         TEXT,
  condition        TEXT,
  shipping_profile TEXT,
  listing_id       TEXT,
  exported_at      INTEGER,
  export_hash      TEXT,
  PRIMARY KEY (lot_id, platform)
) WITHOUT ROWID;
CREATE UNIQUE INDEX listings_by_number ON listings (platform, lot_number) WHERE lot_number IS NOT NULL;
CREATE TRIGGER generation_listing_insert AFTER INSERT ON listings BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_listing_update AFTER UPDATE ON listings BEGIN UPDATE store_generation SET value = value + 1; END;
CREATE TRIGGER generation_listing_delete AFTER DELETE ON listings BEGIN UPDATE store_generation SET value = value + 1; END;
)sql";

// Version 8: the platforms' reports read back. A report finds a lot by its
// title (Whatnot's orders name products); each file applied is kept by its
// hash, so the same file is not applied twice; the column mappings a user
// made are one named document.
constexpr std::string_view kVersion8 = R"sql(
CREATE INDEX lots_by_title ON lots (title);
CREATE TABLE result_imports (
  hash        TEXT    PRIMARY KEY,
  report      TEXT    NOT NULL,
  rows        INTEGER NOT NULL,
  imported_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE documents (
  name       TEXT    PRIMARY KEY,
  document   TEXT    NOT NULL,
  updated_at INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

// Version 9: a listing's own text on its platform, its item specifics (a
// JSON array of [name, value] pairs, in order) and whether the lot's reserve
// stays off that platform's file. Listings already kept have none of them.
constexpr std::string_view kVersion9 = R"sql(
ALTER TABLE listings ADD COLUMN title TEXT;
ALTER TABLE listings ADD COLUMN description TEXT;
ALTER TABLE listings ADD COLUMN aspects TEXT;
ALTER TABLE listings ADD COLUMN without_reserve INTEGER NOT NULL DEFAULT 0 CHECK (without_reserve IN (0, 1));
)sql";

// Step i takes a file from version i to version i + 1. Append only: a step
// that has shipped is never edited, since files out there have had it.
constexpr std::array<std::string_view, 9> kSteps = {kVersion1, kVersion2, kVersion3, kVersion4, kVersion5,
                                                    kVersion6, kVersion7, kVersion8, kVersion9};
// The steps that rebuild a table other tables refer to: they run with foreign
// keys off, which SQLite allows only outside a transaction, and are checked
// against them before they commit.
constexpr std::array<bool, kSteps.size()> kRebuilds = {false, false, false, false, false,
                                                       false, true,  false, false};
// What records each step as done: a pragma takes no parameters, so one
// literal per version.
constexpr std::array<std::string_view, kSteps.size()> kStamps = {
    "PRAGMA user_version = 1", "PRAGMA user_version = 2", "PRAGMA user_version = 3", "PRAGMA user_version = 4",
    "PRAGMA user_version = 5", "PRAGMA user_version = 6", "PRAGMA user_version = 7", "PRAGMA user_version = 8",
    "PRAGMA user_version = 9"};

// A file at version 0 is new and empty, unless it is some other program's
// SQLite database, which must not be filled with our tables.
Result<void> refuse_foreign_database(Connection& connection, const std::string& path) {
  auto count = connection.prepare("SELECT count(*) FROM sqlite_master");
  if (!count) return fail(std::move(count.error()));
  auto row = count->step();
  if (!row) return fail(std::move(row.error()));
  if (*row && count->int64(0) > 0) {
    return fail(ErrorKind::Unsupported,
                "the file '" + path + "' is an SQLite database of another program, not a Gavelry store");
  }
  return {};
}

// PRAGMA takes no parameters: the stamp is one literal.
#define GAVELRY_APPLICATION_ID_TEXT "1196837977"
static_assert(std::string_view(GAVELRY_APPLICATION_ID_TEXT) == "1196837977" && kApplicationId == 1196837977);

Result<std::int64_t> read_application_id(Connection& connection) {
  auto pragma = connection.prepare("PRAGMA application_id");
  if (!pragma) return fail(std::move(pragma.error()));
  auto row = pragma->step();
  if (!row) return fail(std::move(row.error()));
  return *row ? pragma->int64(0) : 0;
}

// Whether a file at `version` may be written by this program.
Result<void> check_usable(Connection& connection, int version, const std::string& path) {
  auto application_id = read_application_id(connection);
  if (!application_id) return fail(std::move(application_id.error()));
  if (*application_id != 0 && *application_id != kApplicationId) {
    return fail(ErrorKind::Unsupported, "the file '" + path + "' is an SQLite database of another program (its "
                                        "application id is " + std::to_string(*application_id) +
                                        "), not a Gavelry store");
  }
  if (version > current_schema_version()) {
    return fail(Error{ErrorKind::Unsupported,
                      "the store '" + path + "' was written by a newer Gavelry (schema " + std::to_string(version) +
                          ", this program knows up to " + std::to_string(current_schema_version()) + ")",
                      {}, kNewerSchemaCode});
  }
  if (version < 0) {
    return fail(ErrorKind::Unsupported,
                "the store '" + path + "' has an unknown schema version " + std::to_string(version));
  }
  if (version == 0) return refuse_foreign_database(connection, path);
  return {};
}

}  // namespace

int current_schema_version() { return static_cast<int>(kSteps.size()); }

Result<int> read_schema_version(Connection& connection) {
  auto pragma = connection.prepare("PRAGMA user_version");
  if (!pragma) return fail(std::move(pragma.error()));
  auto row = pragma->step();
  if (!row) return fail(std::move(row.error()));
  return *row ? static_cast<int>(pragma->int64(0)) : 0;
}

Result<int> inspect_schema(Connection& connection, const std::string& path) {
  // One snapshot: another process may be creating the first tables and
  // stamping their version meanwhile, and a version read before its tables
  // would make a new store look like another program's database.
  auto transaction = Transaction::read(connection);
  if (!transaction) return fail(std::move(transaction.error()));
  auto version = read_schema_version(connection);
  if (!version) return version;
  if (auto usable = check_usable(connection, *version, path); !usable) return fail(std::move(usable.error()));
  if (auto ended = transaction->commit(); !ended) return fail(std::move(ended.error()));
  return version;
}

namespace {

// Foreign keys off for as long as it lives, then on again, whatever happens.
class ForeignKeysOff {
 public:
  static Result<ForeignKeysOff> begin(Connection& connection) {
    if (auto off = connection.exec("PRAGMA foreign_keys = OFF"); !off) return fail(std::move(off.error()));
    return ForeignKeysOff(connection);
  }
  ForeignKeysOff(ForeignKeysOff&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}
  ForeignKeysOff(const ForeignKeysOff&) = delete;
  ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;
  ForeignKeysOff& operator=(ForeignKeysOff&&) = delete;
  ~ForeignKeysOff() {
    if (connection_ != nullptr) (void)connection_->exec("PRAGMA foreign_keys = ON");
  }

 private:
  explicit ForeignKeysOff(Connection& connection) : connection_(&connection) {}
  Connection* connection_;
};

// Fails when a row refers to one that is not there.
Result<void> check_foreign_keys(Connection& connection) {
  auto check = connection.prepare("PRAGMA foreign_key_check");
  if (!check) return fail(std::move(check.error()));
  auto row = check->step();
  if (!row) return fail(std::move(row.error()));
  if (*row) return fail(ErrorKind::Internal, "a row of the table '" + check->text(0) + "' refers to a missing row");
  return {};
}

}  // namespace

Result<void> migrate(Connection& connection, const std::string& path, int up_to) {
  for (;;) {
    // A look before the lock, only to know whether the next step rebuilds a
    // table; the version is read again under the lock.
    std::optional<ForeignKeysOff> keys_off;
    auto peek = read_schema_version(connection);
    if (!peek) return fail(std::move(peek.error()));
    if (*peek >= 0 && *peek < std::min(up_to, current_schema_version()) &&
        kRebuilds[static_cast<std::size_t>(*peek)]) {
      auto off = ForeignKeysOff::begin(connection);
      if (!off) return fail(std::move(off.error()));
      keys_off.emplace(std::move(*off));
    }
    auto transaction = Transaction::write(connection);
    if (!transaction) return fail(std::move(transaction.error()));
    // Read under the write lock: another process may have upgraded meanwhile.
    auto version = read_schema_version(connection);
    if (!version) return fail(std::move(version.error()));
    if (auto usable = check_usable(connection, *version, path); !usable) return usable;
    if (*version >= std::min(up_to, current_schema_version())) {
      // Marked as a Gavelry store: new, upgraded, or made before the mark.
      auto application_id = read_application_id(connection);
      if (!application_id) return fail(std::move(application_id.error()));
      if (*application_id != kApplicationId) {
        if (auto marked = connection.exec("PRAGMA application_id = " GAVELRY_APPLICATION_ID_TEXT); !marked) {
          return marked;
        }
      }
      return transaction->commit();
    }

    const int next = *version + 1;
    if (kRebuilds[static_cast<std::size_t>(*version)] && !keys_off) continue;  // upgraded meanwhile: look again
    if (auto stepped = connection.exec(kSteps[static_cast<std::size_t>(*version)]); !stepped) {
      Error error = std::move(stepped.error());
      error.message =
          "cannot upgrade the store '" + path + "' to schema " + std::to_string(next) + ": " + error.message;
      return fail(std::move(error));
    }
    if (keys_off) {
      if (auto checked = check_foreign_keys(connection); !checked) return checked;
    }
    if (auto stamped = connection.exec(kStamps[static_cast<std::size_t>(*version)]); !stamped) return stamped;
    if (auto committed = transaction->commit(); !committed) return committed;
  }
}

}  // namespace gavelry::store::sqlite
