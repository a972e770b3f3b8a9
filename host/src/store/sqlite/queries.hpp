#pragma once
// The store's SQL, one function per statement or small group of them, each
// run on the caller's connection inside the caller's transaction. Nothing
// here decides what may happen to a lot: that is the domain rules' job.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "domain/photos.hpp"
#include "domain/records.hpp"
#include "domain/tallies.hpp"
#include "store/store.hpp"
#include "store/sqlite/connection.hpp"

namespace gavelry::store::sqlite {

// NotFound when there is no such lot.
Result<domain::Lot> find_lot(Connection& connection, domain::RecordId id);
// The same inside a write transaction, which holds the file's one write lock:
// no other writer can come between this read and the transaction's writes.
Result<domain::Lot> lock_lot(Connection& connection, domain::RecordId id);
Result<bool> lot_exists(Connection& connection, domain::RecordId id);
// Newest first; the filter's limit and offset are taken as valid.
Result<std::vector<domain::Lot>> select_lots(Connection& connection, const domain::LotFilter& filter);
// Newest first: a page of all bids, or of one lot's.
Result<std::vector<domain::Bid>> select_bids(Connection& connection, std::optional<domain::RecordId> lot_id,
                                             const domain::Page& page = {});
// The store's generation: bumped by triggers on every change of a lot or bid.
Result<std::int64_t> read_generation(Connection& connection);

// The next number of `day`: a rolled-back create leaves no gap, a deleted
// lot leaves its number used.
Result<std::int64_t> next_sequence(Connection& connection, std::string_view day);
// A new lot's row; its id.
Result<domain::RecordId> insert_lot(Connection& connection, const domain::Lot& lot);
// Every field a rule may have changed, written back.
Result<void> write_lot(Connection& connection, const domain::Lot& lot);
// False when there was no such lot. Its bids go with it.
Result<bool> delete_lot_row(Connection& connection, domain::RecordId id);
// The new bid's row, leading: the bid that led before no longer does. Its id.
Result<domain::RecordId> insert_bid(Connection& connection, const domain::Bid& bid);

// A lot's photos by position.
Result<std::vector<domain::Photo>> select_photos(Connection& connection, domain::RecordId lot_id);
Result<domain::Photo> find_photo(Connection& connection, domain::RecordId photo_id);  // NotFound
// The photo's row and its bytes' row; its id.
Result<domain::RecordId> insert_photo(Connection& connection, domain::RecordId lot_id, std::int64_t position,
                                      const domain::NewPhoto& photo, domain::TimeMs now);
Result<void> write_photo_position(Connection& connection, domain::RecordId photo_id, std::int64_t position);
// Its bytes go by ON DELETE CASCADE.
Result<void> delete_photo_row(Connection& connection, domain::RecordId photo_id);
Result<PhotoFile> read_photo_file(Connection& connection, domain::RecordId photo_id, domain::PhotoSize size);

// A lot's listing on one platform, added or replaced whole.
Result<void> write_listing(Connection& connection, domain::RecordId lot_id, const domain::Listing& listing);
// The ids of the lots marked as exported; see Queries::mark_exported.
Result<std::vector<domain::RecordId>> write_export_marks(Connection& connection, domain::Platform platform,
                                                         const std::vector<domain::ExportedLot>& lots, domain::TimeMs at,
                                                         std::string_view hash);
Result<std::vector<std::pair<std::string, domain::RecordId>>> select_listing_numbers(Connection& connection,
                                                                                   domain::Platform platform);
// The lot whose listing on `platform` goes under `lot_number`, if any.
Result<std::optional<domain::RecordId>> find_listing_owner(Connection& connection, domain::Platform platform,
                                                          std::string_view lot_number);
// What a platform's report changes; see Queries::save_sales.
Result<void> write_sales(Connection& connection, const std::vector<domain::Lot>& lots);
Result<void> write_bidding(Connection& connection, const std::vector<domain::Lot>& lots);
Result<void> write_listing_ids(Connection& connection, domain::Platform platform,
                               const std::vector<std::pair<domain::RecordId, std::string>>& ids);
// The platforms' reports: lots found by their own number or exact title, and
// the files applied, by hash.
Result<std::optional<domain::Lot>> find_lot_numbered(Connection& connection, std::string_view lot_number);
Result<std::vector<domain::Lot>> select_lots_titled(Connection& connection, std::string_view title, int limit);
Result<std::optional<domain::TimeMs>> find_results_import(Connection& connection, std::string_view hash);
Result<void> insert_results_import(Connection& connection, std::string_view hash, std::string_view report,
                                   std::int64_t rows, domain::TimeMs at);
// A named document of the store's own, or nothing before its first save.
Result<std::optional<std::string>> read_document(Connection& connection, std::string_view name);
Result<void> write_document(Connection& connection, std::string_view name, const std::string& document,
                            domain::TimeMs now);

// The one settings document, or nothing before the first save.
Result<std::optional<std::string>> read_settings_document(Connection& connection);
Result<void> write_settings_document(Connection& connection, const std::string& document, domain::TimeMs now);

// The counts the schema keeps up to date: its rows per status and platform,
// and the bid total.
Result<std::vector<domain::LotCount>> select_lot_counts(Connection& connection);
Result<std::int64_t> read_bid_total(Connection& connection);
Result<std::int64_t> count_lots_created(Connection& connection, domain::DayWindow window);
Result<std::int64_t> count_bids_placed(Connection& connection, domain::DayWindow window);

}  // namespace gavelry::store::sqlite
