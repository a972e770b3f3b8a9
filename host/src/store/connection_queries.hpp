/*
 * Turns the virtual calls of Queries into calls of free functions on one connection, chosen at
 * compile time by the Connection type. Store logic holds a Queries&, the override hands over the
 * stored connection and the arguments, and the function's Result goes back as it came, failures
 * included. The adapter opens no transaction and keeps no state besides the reference, so the unit
 * of work that lends it decides what the statements see and when they are committed.
 */
#pragma once
// The Queries of one database over one of its connections. Each database's
// queries are free functions taking its Connection first, in that
// connection's namespace; argument-dependent lookup finds them, so one
// adapter serves both databases.

#include <optional>
#include <string_view>
#include <vector>

#include "store/backend.hpp"

namespace gavelry::store {

// The calls below depend on Connection, so their names are looked up when the template is
// instantiated; a database lacking one of these functions fails to compile there, not at run time.
// The free functions must not share a name with a member of this class: a call such as lot(c_, id)
// would find the member first, and argument-dependent lookup would not happen.
template <class Connection>
class ConnectionQueries final : public Queries {
 public:
  // Only binds the reference: no statement runs until a method is called.
  explicit ConnectionQueries(Connection& connection) : c_(connection) {}

  Result<int> schema_version() override { return read_schema_version(c_); }
  Result<std::int64_t> generation() override { return read_generation(c_); }
  Result<domain::Lot> lot(domain::RecordId id) override { return find_lot(c_, id); }
  // A function of its own rather than find_lot: this read must also keep other writers off the
  // lot, which holds only inside a write unit.
  Result<domain::Lot> locked_lot(domain::RecordId id) override { return lock_lot(c_, id); }
  Result<bool> has_lot(domain::RecordId id) override { return lot_exists(c_, id); }
  Result<std::vector<domain::Lot>> lots(const domain::LotFilter& filter) override { return select_lots(c_, filter); }
  Result<std::vector<domain::Bid>> bids(std::optional<domain::RecordId> lot_id, const domain::Page& page) override {
    // An empty lot_id is passed on as it is, so the choice between all bids and one lot's is made
    // in the free function.
    return select_bids(c_, lot_id, page);
  }
  Result<std::int64_t> take_sequence(std::string_view day) override { return next_sequence(c_, day); }
  Result<domain::RecordId> add_lot(const domain::Lot& lot) override { return insert_lot(c_, lot); }
  Result<void> save_lot(const domain::Lot& lot) override { return write_lot(c_, lot); }
  Result<bool> remove_lot(domain::RecordId id) override { return delete_lot_row(c_, id); }
  Result<domain::RecordId> add_bid(const domain::Bid& bid) override { return insert_bid(c_, bid); }
  Result<std::vector<domain::Photo>> photos(domain::RecordId lot_id) override { return select_photos(c_, lot_id); }
  Result<domain::Photo> photo(domain::RecordId photo_id) override { return find_photo(c_, photo_id); }
  Result<domain::RecordId> add_photo(domain::RecordId lot_id, std::int64_t position, const domain::NewPhoto& photo,
                                     domain::TimeMs now) override {
    return insert_photo(c_, lot_id, position, photo, now);
  }
  Result<void> move_photo(domain::RecordId photo_id, std::int64_t position) override {
    return write_photo_position(c_, photo_id, position);
  }
  Result<void> remove_photo(domain::RecordId photo_id) override { return delete_photo_row(c_, photo_id); }
  Result<PhotoFile> photo_file(domain::RecordId photo_id, domain::PhotoSize size) override {
    return read_photo_file(c_, photo_id, size);
  }
  Result<void> save_listing(domain::RecordId lot_id, const domain::Listing& listing) override {
    return write_listing(c_, lot_id, listing);
  }
  Result<std::vector<domain::RecordId>> mark_exported(domain::Platform platform,
                                                      const std::vector<domain::ExportedLot>& lots, domain::TimeMs at,
                                                      std::string_view hash) override {
    // The whole list goes down in one call, not lot by lot, which lets the database mark them in
    // one statement and report the ids it found.
    return write_export_marks(c_, platform, lots, at, hash);
  }
  Result<std::vector<std::pair<std::string, domain::RecordId>>> listing_numbers(domain::Platform platform) override {
    return select_listing_numbers(c_, platform);
  }
  Result<std::optional<domain::RecordId>> listing_owner(domain::Platform platform,
                                                        std::string_view lot_number) override {
    return find_listing_owner(c_, platform, lot_number);
  }
  // Takes the lots as a batch; looping over write_lot instead would also write columns that a sale
  // does not change.
  Result<void> save_sales(const std::vector<domain::Lot>& lots) override { return write_sales(c_, lots); }
  Result<void> save_bidding(const std::vector<domain::Lot>& lots) override { return write_bidding(c_, lots); }
  Result<void> save_listing_ids(domain::Platform platform,
                                const std::vector<std::pair<domain::RecordId, std::string>>& ids) override {
    return write_listing_ids(c_, platform, ids);
  }
  Result<std::optional<domain::Lot>> lot_numbered(std::string_view lot_number) override {
    return find_lot_numbered(c_, lot_number);
  }
  Result<std::vector<domain::Lot>> lots_titled(std::string_view title, int limit) override {
    return select_lots_titled(c_, title, limit);
  }
  Result<std::optional<domain::TimeMs>> results_imported(std::string_view hash) override {
    // Looks up the hash that add_results_import stores; nothing means that file has not been
    // applied.
    return find_results_import(c_, hash);
  }
  Result<void> add_results_import(std::string_view hash, std::string_view report, std::int64_t rows,
                                  domain::TimeMs at) override {
    return insert_results_import(c_, hash, report, rows, at);
  }
  Result<std::optional<std::string>> document(std::string_view name) override { return read_document(c_, name); }
  Result<void> save_document(std::string_view name, const std::string& document, domain::TimeMs now) override {
    return write_document(c_, name, document, now);
  }
  Result<std::optional<std::string>> settings_document() override { return read_settings_document(c_); }
  Result<void> save_settings_document(const std::string& document, domain::TimeMs now) override {
    return write_settings_document(c_, document, now);
  }
  Result<std::vector<domain::LotCount>> lot_counts() override { return select_lot_counts(c_); }
  Result<std::int64_t> bid_total() override { return read_bid_total(c_); }
  Result<std::int64_t> lots_created(domain::DayWindow window) override { return count_lots_created(c_, window); }
  Result<std::int64_t> bids_placed(domain::DayWindow window) override { return count_bids_placed(c_, window); }
  Result<std::vector<domain::EndedLots>> ended_lots(domain::Span span) override { return sum_ended(c_, span); }
  Result<std::vector<domain::CreatedLots>> created_lots(domain::Span span) override { return count_created(c_, span); }
  Result<domain::BidCounts> bid_counts(domain::Span span) override { return count_bids(c_, span); }
  Result<domain::Cents> revenue(domain::Span span) override { return sum_revenue(c_, span); }

 private:
  // Not owned: the connection must outlive the adapter, and the adapter must not be kept beyond
  // the unit of work.
  Connection& c_;
};

}  // namespace gavelry::store
