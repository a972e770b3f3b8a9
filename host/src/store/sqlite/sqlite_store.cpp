#include "store/sqlite/sqlite_store.hpp"

#include <type_traits>
#include <utility>

#include "domain/rules.hpp"
#include "store/sqlite/connection.hpp"
#include "store/sqlite/connection_pool.hpp"
#include "store/sqlite/database_file.hpp"
#include "store/sqlite/rows.hpp"
#include "store/sqlite/schema.hpp"
#include "store/sqlite/transaction.hpp"

namespace gavelry::store {
namespace {

using namespace domain;
using sqlite::Connection;
using sqlite::Statement;
using sqlite::Transaction;

const std::string kSelectLot = "SELECT " + std::string(sqlite::kLotColumns) + " FROM lots";
// CROSS JOIN keeps bids the outer loop, so "newest first" walks the bid_at
// index instead of sorting every bid.
const std::string kSelectBid =
    "SELECT " + std::string(sqlite::kBidColumns) + " FROM bids CROSS JOIN lots ON lots.id = bids.lot_id";
constexpr std::string_view kBidsNewestFirst = " ORDER BY bids.bid_at DESC, bids.id DESC";
constexpr std::string_view kLotsNewestFirst = " ORDER BY created_at DESC, id DESC";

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

Result<std::int64_t> single_integer(Connection& connection, std::string_view sql,
                                    std::initializer_list<std::int64_t> parameters = {}) {
  auto statement = connection.prepare(sql);
  if (!statement) return fail(std::move(statement.error()));
  int index = 1;
  for (std::int64_t parameter : parameters) statement->bind(index++, parameter);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return fail(ErrorKind::Internal, "a count returned no row");
  return statement->int64(0);
}

Result<Lot> find_lot(Connection& connection, RecordId id) {
  auto statement = connection.prepare(kSelectLot + " WHERE id = ?1");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, id);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return fail(ErrorKind::NotFound, "there is no lot with id " + std::to_string(id));
  return sqlite::read_lot(*statement);
}

// Writes back every field a rule may have changed.
Result<void> write_lot(Connection& connection, const Lot& lot) {
  auto statement = connection.prepare(
      "UPDATE lots SET platform = ?2, title = ?3, description = ?4, item_count = ?5, starting_price = ?6, "
      "reserve_price = ?7, current_bid = ?8, bid_count = ?9, status = ?10, scheduled_at = ?11, updated_at = ?12, "
      "winning_bid = ?13, winner_name = ?14, ended_at = ?15 WHERE id = ?1");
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
      .bind(15, lot.ended_at);
  return statement->run();
}

// The next number of `day`, counted inside the caller's write transaction:
// a rolled-back create leaves no gap, a deleted lot leaves its number used.
Result<std::int64_t> next_sequence(Connection& connection, std::string_view day) {
  auto statement = connection.prepare(
      "INSERT INTO lot_sequence (day, last) VALUES (?1, 1) "
      "ON CONFLICT (day) DO UPDATE SET last = last + 1 RETURNING last");
  if (!statement) return fail(std::move(statement.error()));
  statement->bind(1, day);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return fail(ErrorKind::Internal, "the lot sequence returned no number");
  return statement->int64(0);
}

Result<RecordId> insert_lot(Connection& connection, const Lot& lot) {
  auto statement = connection.prepare(
      "INSERT INTO lots (lot_number, platform, title, description, item_count, starting_price, reserve_price, "
      "bid_count, status, scheduled_at, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, ?9, ?10, ?11) RETURNING id");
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
      .bind(11, lot.updated_at);
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return fail(ErrorKind::Internal, "inserting a lot returned no id");
  return statement->int64(0);
}

Result<RecordId> insert_bid(Connection& connection, const Bid& bid) {
  // The new bid leads: whichever bid led before no longer does.
  auto outbid = connection.prepare("UPDATE bids SET is_winning = 0 WHERE lot_id = ?1 AND is_winning = 1");
  if (!outbid) return fail(std::move(outbid.error()));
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
  auto row = statement->step();
  if (!row) return fail(std::move(row.error()));
  if (!*row) return fail(ErrorKind::Internal, "inserting a bid returned no id");
  return statement->int64(0);
}

// The kept counts per status and platform, the revenue and the bid total.
Result<void> read_aggregates(Connection& connection, Stats& stats) {
  auto counts = connection.prepare("SELECT status, platform, lots, revenue FROM lot_counts");
  if (!counts) return fail(std::move(counts.error()));
  for (;;) {
    auto row = counts->step();
    if (!row) return fail(std::move(row.error()));
    if (!*row) break;
    const auto status = parse_status(counts->text(0));
    const auto platform = parse_platform(counts->text(1));
    if (!status || !platform) return fail(ErrorKind::Internal, "the lot counts hold an unknown status or platform");
    const std::int64_t lots = counts->int64(2);
    stats.by_status[static_cast<std::size_t>(*status)] += lots;
    stats.by_platform[static_cast<std::size_t>(*platform)] += lots;
    stats.total_lots += lots;
    stats.total_revenue += counts->int64(3);
  }
  stats.active_lots = stats.by_status[static_cast<std::size_t>(LotStatus::Live)];
  stats.total_sold = stats.by_status[static_cast<std::size_t>(LotStatus::Sold)];
  stats.total_no_sale = stats.by_status[static_cast<std::size_t>(LotStatus::NoSale)];

  auto bids = single_integer(connection, "SELECT bids FROM bid_totals WHERE one = 1");
  if (!bids) return fail(std::move(bids.error()));
  stats.total_bids = *bids;
  return {};
}

class SqliteStore final : public Store {
 public:
  SqliteStore(std::string path, std::unique_ptr<Connection> first) : pool_(std::move(path), std::move(first)) {}

  std::string_view kind() const override { return "sqlite"; }

  Result<int> schema_version() override {
    return with_connection([](Connection& connection) { return sqlite::read_schema_version(connection); });
  }

  Result<std::vector<Lot>> list_lots(const LotFilter& filter) override {
    std::vector<FieldError> bad;
    if (filter.limit && *filter.limit < 0) bad.push_back({"limit", "must not be negative"});
    if (filter.offset < 0) bad.push_back({"offset", "must not be negative"});
    if (!bad.empty()) return fail(ErrorKind::InvalidArgument, "invalid lot filter", std::move(bad));

    // One statement text per combination of filters, so each is prepared
    // once and can use its own index.
    std::string sql = kSelectLot;
    if (filter.status) sql += " WHERE status = ?1";
    if (filter.platform) sql += filter.status ? " AND platform = ?2" : " WHERE platform = ?2";
    sql += kLotsNewestFirst;
    sql += " LIMIT ?3 OFFSET ?4";
    return with_connection([&](Connection& connection) -> Result<std::vector<Lot>> {
      auto statement = connection.prepare(sql);
      if (!statement) return fail(std::move(statement.error()));
      if (filter.status) statement->bind(1, to_string(*filter.status));
      if (filter.platform) statement->bind(2, to_string(*filter.platform));
      statement->bind(3, filter.limit.value_or(-1)).bind(4, filter.offset);
      return read_all<Lot>(*statement, sqlite::read_lot);
    });
  }

  Result<Lot> get_lot(RecordId id) override {
    return with_connection([&](Connection& connection) { return find_lot(connection, id); });
  }

  Result<Lot> create_lot(const NewLot& fields, TimeMs now, std::string_view local_day) override {
    if (!valid_local_day(local_day)) {
      return fail(ErrorKind::InvalidArgument, "the local day must be YYYYMMDD, not '" + std::string(local_day) + "'");
    }
    auto checked = check_new_lot(fields);
    if (!checked) return fail(std::move(checked.error()));
    return with_connection([&](Connection& connection) -> Result<Lot> {
      auto transaction = Transaction::write(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      auto sequence = next_sequence(connection, local_day);
      if (!sequence) return fail(std::move(sequence.error()));

      Lot lot;
      lot.lot_number = lot_number(local_day, *sequence);
      lot.platform = checked->platform;
      lot.title = std::move(checked->title);
      lot.description = std::move(checked->description);
      lot.item_count = checked->item_count;
      lot.starting_price = checked->starting_price;
      lot.reserve_price = checked->reserve_price;
      lot.scheduled_at = checked->scheduled_at;
      lot.status = lot.scheduled_at ? LotStatus::Scheduled : LotStatus::Draft;
      lot.created_at = now;
      lot.updated_at = now;
      auto id = insert_lot(connection, lot);
      if (!id) return fail(std::move(id.error()));
      lot.id = *id;
      if (auto committed = transaction->commit(); !committed) return fail(std::move(committed.error()));
      return lot;
    });
  }

  Result<Lot> update_lot(RecordId id, const LotPatch& patch, TimeMs now) override {
    return rewrite_lot(id, [&](Lot lot) { return apply_patch(std::move(lot), patch, now); });
  }

  Result<Lot> change_status(RecordId id, const StatusChange& change, TimeMs now) override {
    return rewrite_lot(id, [&](Lot lot) { return apply_status_change(std::move(lot), change, now); });
  }

  Result<void> delete_lot(RecordId id) override {
    return with_connection([&](Connection& connection) -> Result<void> {
      auto transaction = Transaction::write(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      // Its bids go with it (ON DELETE CASCADE), and the triggers count both.
      auto statement = connection.prepare("DELETE FROM lots WHERE id = ?1 RETURNING id");
      if (!statement) return fail(std::move(statement.error()));
      statement->bind(1, id);
      auto row = statement->step();
      if (!row) return fail(std::move(row.error()));
      if (!*row) return fail(ErrorKind::NotFound, "there is no lot with id " + std::to_string(id));
      if (auto rest = statement->run(); !rest) return rest;
      return transaction->commit();
    });
  }

  Result<std::vector<Bid>> list_bids() override {
    return with_connection([&](Connection& connection) -> Result<std::vector<Bid>> {
      auto statement = connection.prepare(kSelectBid + std::string(kBidsNewestFirst));
      if (!statement) return fail(std::move(statement.error()));
      return read_all<Bid>(*statement, sqlite::read_bid);
    });
  }

  Result<std::vector<Bid>> list_lot_bids(RecordId lot_id) override {
    return with_connection([&](Connection& connection) -> Result<std::vector<Bid>> {
      auto transaction = Transaction::read(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      auto exists = single_integer(connection, "SELECT count(*) FROM lots WHERE id = ?1", {lot_id});
      if (!exists) return fail(std::move(exists.error()));
      if (*exists == 0) return fail(ErrorKind::NotFound, "there is no lot with id " + std::to_string(lot_id));
      auto statement = connection.prepare(kSelectBid + " WHERE bids.lot_id = ?1" + std::string(kBidsNewestFirst));
      if (!statement) return fail(std::move(statement.error()));
      statement->bind(1, lot_id);
      auto bids = read_all<Bid>(*statement, sqlite::read_bid);
      if (!bids) return bids;
      if (auto committed = transaction->commit(); !committed) return fail(std::move(committed.error()));
      return bids;
    });
  }

  Result<Bid> place_bid(RecordId lot_id, const NewBid& fields, TimeMs now) override {
    return with_connection([&](Connection& connection) -> Result<Bid> {
      auto transaction = Transaction::write(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      auto lot = find_lot(connection, lot_id);
      if (!lot) return fail(std::move(lot.error()));
      auto outcome = apply_bid(std::move(*lot), fields, now);
      if (!outcome) return fail(std::move(outcome.error()));
      auto id = insert_bid(connection, outcome->bid);
      if (!id) return fail(std::move(id.error()));
      outcome->bid.id = *id;
      if (auto written = write_lot(connection, outcome->lot); !written) return fail(std::move(written.error()));
      if (auto committed = transaction->commit(); !committed) return fail(std::move(committed.error()));
      return std::move(outcome->bid);
    });
  }

  Result<Stats> stats(DayWindow today) override {
    return with_connection([&](Connection& connection) -> Result<Stats> {
      // One snapshot, so the figures agree with each other.
      auto transaction = Transaction::read(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      Stats stats;
      if (auto kept = read_aggregates(connection, stats); !kept) return fail(std::move(kept.error()));

      auto lots_today = single_integer(
          connection, "SELECT count(*) FROM lots WHERE created_at >= ?1 AND created_at < ?2", {today.start, today.end});
      if (!lots_today) return fail(std::move(lots_today.error()));
      stats.lots_created_today = *lots_today;
      auto bids_today = single_integer(connection, "SELECT count(*) FROM bids WHERE bid_at >= ?1 AND bid_at < ?2",
                                       {today.start, today.end});
      if (!bids_today) return fail(std::move(bids_today.error()));
      stats.bids_today = *bids_today;

      auto recent_lots = connection.prepare(kSelectLot + std::string(kLotsNewestFirst) + " LIMIT 5");
      if (!recent_lots) return fail(std::move(recent_lots.error()));
      auto lots = read_all<Lot>(*recent_lots, sqlite::read_lot);
      if (!lots) return fail(std::move(lots.error()));
      stats.recent_lots = std::move(*lots);

      auto recent_bids = connection.prepare(kSelectBid + std::string(kBidsNewestFirst) + " LIMIT 5");
      if (!recent_bids) return fail(std::move(recent_bids.error()));
      auto bids = read_all<Bid>(*recent_bids, sqlite::read_bid);
      if (!bids) return fail(std::move(bids.error()));
      stats.recent_bids = std::move(*bids);

      if (auto committed = transaction->commit(); !committed) return fail(std::move(committed.error()));
      return stats;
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
    return with_connection([&](Connection& connection) -> Result<Lot> {
      auto transaction = Transaction::write(connection);
      if (!transaction) return fail(std::move(transaction.error()));
      auto lot = find_lot(connection, id);
      if (!lot) return lot;
      auto changed = rule(std::move(*lot));
      if (!changed) return changed;
      if (auto written = write_lot(connection, *changed); !written) return fail(std::move(written.error()));
      if (auto committed = transaction->commit(); !committed) return fail(std::move(committed.error()));
      return changed;
    });
  }

  sqlite::ConnectionPool pool_;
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
