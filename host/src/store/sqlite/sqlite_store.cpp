#include "store/sqlite/sqlite_store.hpp"

#include <type_traits>
#include <utility>

#include "domain/rules.hpp"
#include "store/sqlite/analytics_queries.hpp"
#include "store/sqlite/connection.hpp"
#include "store/sqlite/connection_pool.hpp"
#include "store/sqlite/database_file.hpp"
#include "store/sqlite/group_commit.hpp"
#include "store/sqlite/queries.hpp"
#include "store/sqlite/schema.hpp"
#include "store/sqlite/transaction.hpp"

namespace gavelry::store {
namespace {

using namespace domain;
using namespace sqlite;  // the connection, its transactions and the queries

// The dashboard's lists of newest lots and bids.
constexpr std::int64_t kRecent = 5;

Result<void> check_local_day(std::string_view local_day) {
  if (valid_local_day(local_day)) return {};
  return fail(ErrorKind::InvalidArgument, "the local day must be YYYYMMDD, not '" + std::string(local_day) + "'");
}

// A checked new lot numbered and written, inside the caller's write transaction.
Result<Lot> insert_new_lot(Connection& connection, NewLot checked, TimeMs now, std::string_view local_day) {
  auto sequence = next_sequence(connection, local_day);
  if (!sequence) return fail(std::move(sequence.error()));
  Lot lot;
  lot.lot_number = lot_number(local_day, *sequence);
  lot.platform = checked.platform;
  lot.title = std::move(checked.title);
  lot.description = std::move(checked.description);
  lot.item_count = checked.item_count;
  lot.starting_price = checked.starting_price;
  lot.reserve_price = checked.reserve_price;
  lot.scheduled_at = checked.scheduled_at;
  lot.status = lot.scheduled_at ? LotStatus::Scheduled : LotStatus::Draft;
  lot.created_at = now;
  lot.updated_at = now;
  auto id = insert_lot(connection, lot);
  if (!id) return fail(std::move(id.error()));
  lot.id = *id;
  return lot;
}

class SqliteStore final : public Store {
 public:
  SqliteStore(std::string path, std::unique_ptr<Connection> first) : pool_(std::move(path), std::move(first)) {}

  std::string_view kind() const override { return "sqlite"; }

  Result<int> schema_version() override {
    return with_connection([](Connection& connection) { return read_schema_version(connection); });
  }

  Result<std::vector<Lot>> list_lots(const LotFilter& filter) override {
    std::vector<FieldError> bad;
    if (filter.limit && *filter.limit < 0) bad.push_back({"limit", "must not be negative"});
    if (filter.offset < 0) bad.push_back({"offset", "must not be negative"});
    if (!bad.empty()) return fail(ErrorKind::InvalidArgument, "invalid lot filter", std::move(bad));

    return with_connection([&](Connection& connection) { return select_lots(connection, filter); });
  }

  Result<Lot> get_lot(RecordId id) override {
    return with_connection([&](Connection& connection) { return find_lot(connection, id); });
  }

  Result<Lot> create_lot(const NewLot& fields, TimeMs now, std::string_view local_day) override {
    if (auto day = check_local_day(local_day); !day) return fail(std::move(day.error()));
    auto checked = check_new_lot(fields);
    if (!checked) return fail(std::move(checked.error()));
    return writes_.run<Lot>(
        [&](Connection& connection) { return insert_new_lot(connection, std::move(*checked), now, local_day); });
  }

  Result<std::vector<Lot>> create_lots(const std::vector<NewLot>& fields, TimeMs now,
                                       std::string_view local_day) override {
    if (auto day = check_local_day(local_day); !day) return fail(std::move(day.error()));
    std::vector<NewLot> checked;
    checked.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      auto lot = check_new_lot(fields[i]);
      if (!lot) {
        Error error = std::move(lot.error());
        error.message = "lot " + std::to_string(i + 1) + " of " + std::to_string(fields.size()) + ": " + error.message;
        return fail(std::move(error));
      }
      checked.push_back(std::move(*lot));
    }
    return writes_.run<std::vector<Lot>>([&](Connection& connection) -> Result<std::vector<Lot>> {
      std::vector<Lot> created;
      created.reserve(checked.size());
      for (NewLot& lot : checked) {
        auto inserted = insert_new_lot(connection, std::move(lot), now, local_day);
        if (!inserted) return fail(std::move(inserted.error()));  // rolled back: none of them
        created.push_back(std::move(*inserted));
      }
      return created;
    });
  }

  Result<Lot> update_lot(RecordId id, const LotPatch& patch, TimeMs now) override {
    return rewrite_lot(id, [&](Lot lot) { return apply_patch(std::move(lot), patch, now); });
  }

  Result<Lot> change_status(RecordId id, const StatusChange& change, TimeMs now) override {
    return rewrite_lot(id, [&](Lot lot) { return apply_status_change(std::move(lot), change, now); });
  }

  Result<void> delete_lot(RecordId id) override {
    return writes_.run<void>([&](Connection& connection) -> Result<void> {
      auto deleted = delete_lot_row(connection, id);
      if (!deleted) return fail(std::move(deleted.error()));
      if (!*deleted) return fail(ErrorKind::NotFound, "there is no lot with id " + std::to_string(id));
      return {};
    });
  }

  Result<std::int64_t> generation() override {
    return with_connection([](Connection& connection) { return read_generation(connection); });
  }

  Result<std::vector<Bid>> list_bids(const Page& page) override {
    if (page.limit && *page.limit < 0) return fail(ErrorKind::InvalidArgument, "a page's limit must not be negative");
    if (page.offset < 0) return fail(ErrorKind::InvalidArgument, "a page's offset must not be negative");
    return with_connection([&](Connection& connection) { return select_bids(connection, std::nullopt, page); });
  }

  Result<std::vector<Bid>> list_lot_bids(RecordId lot_id) override {
    return with_connection([&](Connection& connection) -> Result<std::vector<Bid>> {
      auto transaction = Transaction::read(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      auto exists = lot_exists(connection, lot_id);
      if (!exists) return fail(std::move(exists.error()));
      if (!*exists) return fail(ErrorKind::NotFound, "there is no lot with id " + std::to_string(lot_id));
      auto bids = select_bids(connection, lot_id);
      if (!bids) return bids;
      if (auto committed = transaction->commit(); !committed) return fail(std::move(committed.error()));
      return bids;
    });
  }

  Result<Bid> place_bid(RecordId lot_id, const NewBid& fields, TimeMs now) override {
    return writes_.run<Bid>([&](Connection& connection) -> Result<Bid> {
      auto lot = find_lot(connection, lot_id);
      if (!lot) return fail(std::move(lot.error()));
      auto outcome = apply_bid(std::move(*lot), fields, now);
      if (!outcome) return fail(std::move(outcome.error()));
      auto id = insert_bid(connection, outcome->bid);
      if (!id) return fail(std::move(id.error()));
      outcome->bid.id = *id;
      if (auto written = write_lot(connection, outcome->lot); !written) return fail(std::move(written.error()));
      return std::move(outcome->bid);
    });
  }

  Result<Stats> stats(DayWindow today) override {
    return with_connection([&](Connection& connection) -> Result<Stats> {
      // One snapshot, so the figures agree with each other.
      auto transaction = Transaction::read(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      Stats stats;
      if (auto kept = read_kept_figures(connection, stats); !kept) return fail(std::move(kept.error()));
      auto lots_today = count_lots_created(connection, today);
      if (!lots_today) return fail(std::move(lots_today.error()));
      stats.lots_created_today = *lots_today;
      auto bids_today = count_bids_placed(connection, today);
      if (!bids_today) return fail(std::move(bids_today.error()));
      stats.bids_today = *bids_today;

      auto recent_lots = select_lots(connection, LotFilter{{}, {}, kRecent, 0});
      if (!recent_lots) return fail(std::move(recent_lots.error()));
      stats.recent_lots = std::move(*recent_lots);
      auto recent_bids = select_bids(connection, std::nullopt, Page{kRecent, 0});
      if (!recent_bids) return fail(std::move(recent_bids.error()));
      stats.recent_bids = std::move(*recent_bids);

      if (auto committed = transaction->commit(); !committed) return fail(std::move(committed.error()));
      return stats;
    });
  }

  Result<Analytics> analytics(Span period, int buckets) override {
    if (period.to < period.from || buckets < 1) {
      return fail(ErrorKind::InvalidArgument, "an analytics period must not end before it starts, in one part or more");
    }
    return with_connection([&](Connection& connection) -> Result<Analytics> {
      // One snapshot, so the periods, parts and platforms agree.
      auto transaction = Transaction::read(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      Analytics out;
      out.current = period;
      out.previous = previous_span(period);
      if (auto sums = sum_period(connection, out.current, out.current_totals, out.platforms); !sums) {
        return fail(std::move(sums.error()));
      }
      PlatformTotalsArray before{};
      if (auto sums = sum_period(connection, out.previous, out.previous_totals, before); !sums) {
        return fail(std::move(sums.error()));
      }
      for (const Span part : split_span(period, buckets)) {
        auto revenue = sum_revenue(connection, part);
        if (!revenue) return fail(std::move(revenue.error()));
        out.trend.push_back({part, *revenue});
      }
      if (auto committed = transaction->commit(); !committed) return fail(std::move(committed.error()));
      return out;
    });
  }

 private:
  // Runs `work` on a connection borrowed for this call.
  template <class Work>
  std::invoke_result_t<Work, Connection&> with_connection(Work&& work) {
    auto lease = pool_.acquire();
    if (!lease) return fail(std::move(lease.error()));
    return work(**lease);
  }

  // Read the lot, apply a rule, write it back: one write transaction, so no
  // other writer (thread or process) comes between the read and the write.
  template <class Rule>
  Result<Lot> rewrite_lot(RecordId id, Rule rule) {
    return writes_.run<Lot>([&](Connection& connection) -> Result<Lot> {
      auto lot = find_lot(connection, id);
      if (!lot) return lot;
      auto changed = rule(std::move(*lot));
      if (!changed) return changed;
      if (auto written = write_lot(connection, *changed); !written) return fail(std::move(written.error()));
      return changed;
    });
  }

  ConnectionPool pool_;
  GroupCommit writes_{pool_};
};

}  // namespace

Result<std::unique_ptr<Store>> open_sqlite_store(const std::string& path) {
  if (sqlite3_threadsafe() == 0) {
    return fail(ErrorKind::Unsupported, "the system's SQLite library was built without thread support");
  }
  if (sqlite3_libversion_number() < 3035000) {
    return fail(ErrorKind::Unsupported, std::string("the system's SQLite ") + sqlite3_libversion() +
                                            " is too old; Gavelry needs 3.35 or newer");
  }
  if (auto prepared = sqlite::prepare_database_file(path); !prepared) return fail(std::move(prepared.error()));

  auto connection = Connection::open(path);
  if (!connection) return fail(std::move(connection.error()));
  // Whose file is it? One that is no database, another program's database or
  // a newer Gavelry's store is refused before anything (the journal mode
  // included) is written to it.
  if (auto inspected = sqlite::inspect_schema(**connection, path); !inspected) {
    return fail(std::move(inspected.error()));
  }
  if (auto wal = (*connection)->enable_wal(); !wal) return fail(std::move(wal.error()));
  if (auto migrated = sqlite::migrate(**connection, path); !migrated) return fail(std::move(migrated.error()));
  return std::unique_ptr<Store>(std::make_unique<SqliteStore>(path, std::move(*connection)));
}

}  // namespace gavelry::store
