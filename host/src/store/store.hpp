#pragma once
// The store: where lots and bids are kept. The API sees only this interface.
// Its one implementation (store_logic.hpp) runs over a backend per database
// (sqlite/, postgres/), each with its own schema, migrations and SQL. Every
// method is one transaction; a write returns only once it is durable. Methods
// may be called from several threads at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "domain/analytics.hpp"
#include "domain/photos.hpp"
#include "domain/records.hpp"
#include "domain/report_results.hpp"

namespace gavelry::store {

// One backup of the store, as a page lists it.
struct BackupEntry {
  std::string name;  // its file name: what a restore names it by
  domain::TimeMs created_at = 0;
  std::string kind;  // "automatic", "manual" or "before-restore"
  std::uint64_t bytes = 0;
  std::optional<std::int64_t> lots;  // none when the copy cannot be read
};

struct BackupList {
  // False for a store that its database's own tools back up (PostgreSQL).
  bool supported = false;
  std::string folder;
  std::vector<BackupEntry> backups;  // newest first
  std::uint64_t total_bytes = 0;
};

// A photo as add_photo left it: new, or the same file already on the lot.
struct PhotoAdded {
  domain::Photo photo;
  bool created = false;
};

// One stored copy of a photo, with what identifies its bytes.
struct PhotoFile {
  std::vector<std::uint8_t> bytes;
  std::string source_hash;
};

// A platform's report, read, to be previewed or applied.
struct ResultsImport {
  std::vector<domain::ReportRow> rows;
  domain::ReportSource source;
  std::string file_hash;  // SHA-256 of the file's bytes
  std::string report;     // what kind of report, as the record keeps it
  bool apply = false;
  std::string expected_tag;  // applying: the preview's tag the user confirmed
};

struct ResultsRun {
  enum class State {
    Preview,         // a dry run
    Applied,         // written, in one transaction
    Stale,           // a lot it touches changed since the preview: nothing written
    ImportedBefore,  // the file was applied before: nothing written
    Faulty,          // a row cannot be read: nothing written
  };
  State state = State::Preview;
  std::vector<domain::PlannedRow> plan;
  std::string tag;  // plan_tag of this plan
  std::optional<domain::TimeMs> imported_before;
};

struct RestoreOutcome {
  std::string restored;                 // the backup's name
  std::optional<BackupEntry> saved_as;  // the store as it was, kept first
};

class Store {
 public:
  virtual ~Store() = default;

  // "sqlite" or "postgresql": the Gavelry-Store header's value.
  virtual std::string_view kind() const = 0;
  virtual Result<int> schema_version() = 0;

  // A number that changes whenever a committed write changes a lot or a bid,
  // whichever program or connection made it: answers built from the store
  // may be reused while it stays the same.
  virtual Result<std::int64_t> generation() = 0;

  // Newest first (created_at, then id, descending).
  virtual Result<std::vector<domain::Lot>> list_lots(const domain::LotFilter& filter) = 0;
  virtual Result<domain::Lot> get_lot(domain::RecordId id) = 0;  // NotFound when absent

  // Assigns the id, the lot number (`local_day` is YYYYMMDD; its sequence
  // starts at 1 and never reuses a number, even after a delete), DRAFT or
  // SCHEDULED by scheduled_at, and the timestamps.
  virtual Result<domain::Lot> create_lot(const domain::NewLot& lot, domain::TimeMs now,
                                         std::string_view local_day) = 0;
  // Creates every lot, as create_lot would, in one transaction: all of them
  // (numbered in order) or, when any is refused, none. The lots as created.
  virtual Result<std::vector<domain::Lot>> create_lots(const std::vector<domain::NewLot>& lots, domain::TimeMs now,
                                                       std::string_view local_day) = 0;
  virtual Result<domain::Lot> update_lot(domain::RecordId id, const domain::LotPatch& patch, domain::TimeMs now) = 0;
  virtual Result<domain::Lot> change_status(domain::RecordId id, const domain::StatusChange& change,
                                            domain::TimeMs now) = 0;
  // Each lot's listings changed, as update_lot would change them, all in one
  // transaction: every lot or, when any is refused, none. InvalidArgument
  // naming "lots[i].id" for a lot that is not there or is named twice and
  // "lots[i].listings[j].<field>" for a value out of bounds; Conflict, naming
  // "lots[i].listings[j].lotNumber", for a number another lot holds on that
  // platform. The lots as changed, in the order named.
  virtual Result<std::vector<domain::Lot>> update_listings(const std::vector<domain::LotListingsPatch>& lots,
                                                           domain::TimeMs now) = 0;
  // Every lot named, in that order, from one snapshot; NotFound naming the
  // first id that is no lot.
  virtual Result<std::vector<domain::Lot>> get_lots(const std::vector<domain::RecordId>& ids) = 0;
  // Records an export of `lots` to `platform` at `now`, the file's SHA-256
  // being `hash`: each lot's listing there keeps the number it went under and
  // the time, all in one transaction. Conflict when a number is another
  // lot's on that platform; NotFound for a lot that is gone.
  virtual Result<void> record_export(domain::Platform platform, const std::vector<domain::ExportedLot>& lots,
                                     domain::TimeMs now, const std::string& hash) = 0;
  // The lot numbers the lots' listings hold on `platform`.
  virtual Result<std::vector<std::string>> listing_numbers(domain::Platform platform) = 0;
  // Removes the lot, its bids and its photos.
  virtual Result<void> delete_lot(domain::RecordId id) = 0;

  // Bids newest first (bid_at, then id, descending): a page of all, or one lot's.
  virtual Result<std::vector<domain::Bid>> list_bids(const domain::Page& page = {}) = 0;
  virtual Result<std::vector<domain::Bid>> list_lot_bids(domain::RecordId lot_id) = 0;  // NotFound for no lot
  // Records the bid; it becomes the winning one and the lot's current bid and
  // count follow, all in one transaction.
  virtual Result<domain::Bid> place_bid(domain::RecordId lot_id, const domain::NewBid& bid, domain::TimeMs now) = 0;

  virtual Result<domain::Stats> stats(domain::DayWindow today) = 0;

  // A lot's photos, in order (position 1 first). NotFound for no lot.
  virtual Result<std::vector<domain::Photo>> list_photos(domain::RecordId lot_id) = 0;
  // The photo of this lot made from the same uploaded bytes, if there is one.
  virtual Result<std::optional<domain::Photo>> find_photo(domain::RecordId lot_id, std::string_view source_hash) = 0;
  // Appends the photo after the lot's last one; the same file twice is the
  // photo already there. Conflict when the lot has no room; NotFound for no lot.
  virtual Result<PhotoAdded> add_photo(domain::RecordId lot_id, const domain::NewPhoto& photo, domain::TimeMs now) = 0;
  virtual Result<PhotoFile> photo_file(domain::RecordId photo_id, domain::PhotoSize size) = 0;  // NotFound
  // `order` names every photo of the lot once, the cover first; the photos in
  // their new order.
  virtual Result<std::vector<domain::Photo>> reorder_photos(domain::RecordId lot_id,
                                                            const std::vector<domain::RecordId>& order) = 0;
  // The photos after it move up one place. NotFound for no such photo.
  virtual Result<void> delete_photo(domain::RecordId photo_id) = 0;

  // The settings as last saved: a JSON document that the API writes and
  // reads, kept whole; nothing before the first save.
  virtual Result<std::optional<std::string>> settings_document() = 0;
  // Replaces the document; durable when it returns.
  virtual Result<void> save_settings_document(const std::string& document, domain::TimeMs now) = 0;

  // The report's rows matched against the lots and planned, from one
  // snapshot; applied (when asked and the plan's tag is still the one
  // expected) in one transaction with the file's record, or nothing.
  virtual Result<ResultsRun> import_results(const ResultsImport& import, domain::TimeMs now) = 0;

  // The column mappings of the results import: a JSON document the API
  // writes and reads, kept whole; nothing before the first save.
  virtual Result<std::optional<std::string>> import_mappings_document() = 0;
  virtual Result<void> save_import_mappings_document(const std::string& document, domain::TimeMs now) = 0;

  // The totals of `period` and of the period of equal length before it, the
  // revenue of `period` cut into `buckets` equal parts (split_span), and the
  // current period's figures per platform; all from one snapshot.
  virtual Result<domain::Analytics> analytics(domain::Span period, int buckets) = 0;

  // Backups: an SQLite store keeps them in backups/ beside its file. A store
  // whose database has its own tools lists none (supported false), and
  // refuses the rest as a Conflict that names those tools.
  virtual Result<BackupList> list_backups() { return BackupList{}; }
  // A backup made by hand, never pruned.
  virtual Result<BackupEntry> back_up_now() { return fail(ErrorKind::Conflict, kNoBackups); }
  // The backup named `name` (one of list_backups) made the store, the store as
  // it was kept as a backup first. NotFound for no such backup; Conflict
  // while another program has the store open.
  virtual Result<RestoreOutcome> restore_backup(std::string_view name) {
    (void)name;
    return fail(ErrorKind::Conflict, kNoBackups);
  }

  static constexpr const char* kNoBackups =
      "A shared PostgreSQL database is backed up with its own tools: pg_dump and pg_restore.";
};

}  // namespace gavelry::store
