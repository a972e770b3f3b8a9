#pragma once
// What one database gives the store: its statements, run on one connection
// (Queries), and units of work that lend such a connection inside the right
// transaction (Backend). The store's logic (store_logic.cpp) is written once
// over this; each database keeps only its SQL, row reading, connections and
// transactions.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#include <string>

#include "core/result.hpp"
#include "domain/analytics.hpp"
#include "domain/photos.hpp"
#include "domain/records.hpp"
#include "domain/tallies.hpp"
#include "store/store.hpp"

namespace gavelry::store {

// The statements, each run inside the unit of work that lent them. Nothing
// here decides what may happen to a lot: that is the domain rules' job.
class Queries {
 public:
  virtual ~Queries() = default;

  virtual Result<int> schema_version() = 0;
  // Bumped by every committed change of a lot or bid.
  virtual Result<std::int64_t> generation() = 0;

  // NotFound when there is no such lot.
  virtual Result<domain::Lot> lot(domain::RecordId id) = 0;
  // The same inside a write unit, with the lot kept from other writers until
  // the unit ends: a racing edit or bid waits and then reads what this one
  // leaves.
  virtual Result<domain::Lot> locked_lot(domain::RecordId id) = 0;
  virtual Result<bool> has_lot(domain::RecordId id) = 0;
  // Newest first; the filter's limit and offset are taken as valid.
  virtual Result<std::vector<domain::Lot>> lots(const domain::LotFilter& filter) = 0;
  // Newest first: a page of all bids, or of one lot's.
  virtual Result<std::vector<domain::Bid>> bids(std::optional<domain::RecordId> lot_id,
                                                       const domain::Page& page) = 0;

  // The next number of `day`: a rolled-back create leaves no gap, a deleted
  // lot leaves its number used.
  virtual Result<std::int64_t> take_sequence(std::string_view day) = 0;
  // A new lot's row; its id.
  virtual Result<domain::RecordId> add_lot(const domain::Lot& lot) = 0;
  // Every field a rule may have changed, written back.
  virtual Result<void> save_lot(const domain::Lot& lot) = 0;
  // False when there was no such lot. Its bids go with it.
  virtual Result<bool> remove_lot(domain::RecordId id) = 0;
  // The new bid's row, leading: the bid that led before no longer does. Its id.
  virtual Result<domain::RecordId> add_bid(const domain::Bid& bid) = 0;

  // A lot's photos by position.
  virtual Result<std::vector<domain::Photo>> photos(domain::RecordId lot_id) = 0;
  virtual Result<domain::Photo> photo(domain::RecordId photo_id) = 0;  // NotFound
  // The photo's row and its bytes' row; its id.
  virtual Result<domain::RecordId> add_photo(domain::RecordId lot_id, std::int64_t position,
                                             const domain::NewPhoto& photo, domain::TimeMs now) = 0;
  virtual Result<void> move_photo(domain::RecordId photo_id, std::int64_t position) = 0;
  virtual Result<void> remove_photo(domain::RecordId photo_id) = 0;
  virtual Result<PhotoFile> photo_file(domain::RecordId photo_id, domain::PhotoSize size) = 0;  // NotFound

  // A lot's listing on one platform, added or replaced whole.
  virtual Result<void> save_listing(domain::RecordId lot_id, const domain::Listing& listing) = 0;
  // Each lot's listing on `platform` marked as exported under its lot number
  // at `at` in a file whose hash is `hash`, made where there is none; their
  // other fields stay. One statement for the whole file. The ids of the lots
  // marked: one left out is not there.
  virtual Result<std::vector<domain::RecordId>> mark_exported(domain::Platform platform,
                                                              const std::vector<domain::ExportedLot>& lots,
                                                              domain::TimeMs at, std::string_view hash) = 0;
  // Every lot number in use on `platform`, with the lot that has it.
  virtual Result<std::vector<std::pair<std::string, domain::RecordId>>> listing_numbers(domain::Platform platform) = 0;
  // The lot whose listing on `platform` goes under `lot_number`, if any.
  virtual Result<std::optional<domain::RecordId>> listing_owner(domain::Platform platform,
                                                                std::string_view lot_number) = 0;

  // What a platform's report changes, each kind in one statement for all
  // its lots: a sale's fields (status, bids, winning bid, winner, times), the
  // bidding alone, and the listings' ids on `platform` (a listing made
  // where there is none). Only those columns are written, so the indexes
  // and figures of the others stay untouched.
  virtual Result<void> save_sales(const std::vector<domain::Lot>& lots) = 0;
  virtual Result<void> save_bidding(const std::vector<domain::Lot>& lots) = 0;
  virtual Result<void> save_listing_ids(domain::Platform platform,
                                        const std::vector<std::pair<domain::RecordId, std::string>>& ids) = 0;
  // The lot whose own number ("AL-...") this is, if any.
  virtual Result<std::optional<domain::Lot>> lot_numbered(std::string_view lot_number) = 0;
  // Up to `limit` lots whose title is exactly `title`.
  virtual Result<std::vector<domain::Lot>> lots_titled(std::string_view title, int limit) = 0;
  // When the report file with this SHA-256 was applied, if it was.
  virtual Result<std::optional<domain::TimeMs>> results_imported(std::string_view hash) = 0;
  virtual Result<void> add_results_import(std::string_view hash, std::string_view report, std::int64_t rows,
                                          domain::TimeMs at) = 0;
  // A named document of the store's own (the column mappings), or nothing
  // before its first save; saved whole.
  virtual Result<std::optional<std::string>> document(std::string_view name) = 0;
  virtual Result<void> save_document(std::string_view name, const std::string& document, domain::TimeMs now) = 0;

  virtual Result<std::optional<std::string>> settings_document() = 0;
  virtual Result<void> save_settings_document(const std::string& document, domain::TimeMs now) = 0;

  // The counts the schema keeps up to date: its rows per status and platform,
  // and the bid total. The store adds the rows up (domain/tallies.hpp).
  virtual Result<std::vector<domain::LotCount>> lot_counts() = 0;
  virtual Result<std::int64_t> bid_total() = 0;
  virtual Result<std::int64_t> lots_created(domain::DayWindow window) = 0;
  virtual Result<std::int64_t> bids_placed(domain::DayWindow window) = 0;

  // The rows behind `span`'s figures, for the store to add up: the lots that
  // ended in it and those created in it, per platform (a platform may have
  // no row), and its bids.
  virtual Result<std::vector<domain::EndedLots>> ended_lots(domain::Span span) = 0;
  virtual Result<std::vector<domain::CreatedLots>> created_lots(domain::Span span) = 0;
  virtual Result<domain::BidCounts> bid_counts(domain::Span span) = 0;
  // Winning bids of the SOLD lots that ended in `span`.
  virtual Result<domain::Cents> revenue(domain::Span span) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // "sqlite" or "postgresql": the Gavelry-Store header's value.
  virtual std::string_view kind() const = 0;

  using Work = std::function<Result<void>(Queries&)>;

  enum class Reading {
    OneStatement,  // a lone read needs no transaction of its own
    Snapshot,      // several reads that must agree: one snapshot for all
  };
  virtual Result<void> read(Reading reading, const Work& work) = 0;

  // `work` inside a write transaction, answered once that is durable; when
  // `work` or the commit fails, nothing of it is written.
  virtual Result<void> write(const Work& work) = 0;

  // Backups, where the database is a file of ours (see Store).
  virtual Result<BackupList> list_backups() { return BackupList{}; }
  virtual Result<BackupEntry> back_up_now() { return fail(ErrorKind::Conflict, Store::kNoBackups); }
  virtual Result<RestoreOutcome> restore_backup(std::string_view name) {
    (void)name;
    return fail(ErrorKind::Conflict, Store::kNoBackups);
  }
};

}  // namespace gavelry::store
