// The SQLite store's reads on a big store: 100,000 lots and 500,000 bids,
// bulk-loaded in one transaction (the schema's triggers keep the aggregates,
// as they do for every write). stats() should stay within 10 ms; the naive
// recount beside it shows what scanning the tables per request would cost.
// analytics() sums two periods by index range scans: 90 days covers every
// lot and bid, 7 days a tenth of them.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "store/sqlite/sqlite_store.hpp"

namespace {

using namespace gavelry;

constexpr int kLots = 100'000;
constexpr int kBids = 500'000;
constexpr domain::TimeMs kStart = 1'790'000'000'000;
constexpr domain::TimeMs kLotStep = 60'000;  // a lot a minute: ~69 days of lots
constexpr domain::TimeMs kBidStep = 12'000;  // five bids a minute
constexpr domain::TimeMs kDayMs = 86'400'000;

void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message != nullptr ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error("seeding failed: " + text);
  }
}

// One statement with its values bound in order to ?1, ?2, ...
void exec_bound(sqlite3* db, const char* sql, std::initializer_list<std::int64_t> values) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("seeding failed: ") + sqlite3_errmsg(db));
  }
  int index = 1;
  for (const std::int64_t value : values) sqlite3_bind_int64(statement, index++, value);
  const int done = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (done != SQLITE_DONE) throw std::runtime_error(std::string("seeding failed: ") + sqlite3_errmsg(db));
}

// The store, seeded once for every benchmark of this run.
class BigStore {
 public:
  BigStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gavelry-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    const std::string path = (folder_ / "store.db").string();
    auto opened = store::open_sqlite_store(path);  // creates the schema
    if (!opened) throw std::runtime_error(opened.error().message);
    store_ = std::move(*opened);

    const auto began = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    exec(db, "BEGIN IMMEDIATE");
    // The sizes and times go in as bound values: the SQL text stays fixed.
    exec_bound(db,
               "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
               "INSERT INTO lots (lot_number, platform, title, item_count, starting_price, current_bid, bid_count, "
               "                  status, created_at, updated_at, winning_bid, started_at, ended_at) "
               "SELECT 'AL-BENCH-' || i, "
               "       CASE i % 5 WHEN 0 THEN 'WHATNOT' WHEN 1 THEN 'HIBID' WHEN 2 THEN 'PROXIBID' WHEN 3 THEN 'PELLORA' "
               "                  ELSE 'OTHER' END, "
               "       'Lot ' || i, 1, 1000, 1000 + i, 5, "
               "       CASE i % 6 WHEN 0 THEN 'DRAFT' WHEN 1 THEN 'SCHEDULED' WHEN 2 THEN 'LIVE' WHEN 3 THEN 'ENDED' "
               "                  WHEN 4 THEN 'SOLD' ELSE 'NO_SALE' END, "
               "       ?2 + i * ?3, ?2 + i * ?3, "
               "       CASE i % 6 WHEN 4 THEN 1000 + i END, "
               // Live five minutes after creation, ended half an hour after.
               "       CASE WHEN i % 6 >= 2 THEN ?2 + i * ?3 + 300000 END, "
               "       CASE WHEN i % 6 >= 3 THEN ?2 + i * ?3 + 1800000 END "
               "FROM n",
               {kLots, kStart, kLotStep});
    exec_bound(db,
               "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
               "INSERT INTO bids (lot_id, bidder_id, platform, amount, bid_at, is_winning, is_auto_bid) "
               "SELECT (i % ?2) + 1, 'bidder' || (i % 997), 'HIBID', 1000 + i, ?3 + i * ?4, 0, i % 2 FROM n",
               {kBids, kLots, kStart, kBidStep});
    exec(db, "COMMIT");
    sqlite3_close(db);
    seed_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  ~BigStore() {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  store::Store& store() { return *store_; }
  std::string path() const { return (folder_ / "store.db").string(); }
  double seed_seconds() const { return seed_seconds_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<store::Store> store_;
  double seed_seconds_ = 0;
};

BigStore& big_store() {
  static BigStore store;
  return store;
}

// "Today" is the last day of the seeded lots.
domain::DayWindow today() {
  const domain::TimeMs end = kStart + kLots * kLotStep + 1;
  return {end - kDayMs, end};
}

void BM_Stats(benchmark::State& state) {
  auto& big = big_store();
  state.counters["seed_s"] = big.seed_seconds();
  domain::Stats stats;
  for (auto _ : state) {
    auto result = big.store().stats(today());
    if (!result) {
      state.SkipWithError(result.error().message.c_str());
      return;
    }
    stats = std::move(*result);
    benchmark::DoNotOptimize(stats);
  }
  state.counters["lots"] = static_cast<double>(stats.total_lots);
  state.counters["bids"] = static_cast<double>(stats.total_bids);
  state.counters["lots_today"] = static_cast<double>(stats.lots_created_today);
  state.counters["bids_today"] = static_cast<double>(stats.bids_today);
}
BENCHMARK(BM_Stats)->Unit(benchmark::kMillisecond)->UseRealTime();

// What stats() would cost if it counted the tables on every request.
void BM_NaiveRecount(benchmark::State& state) {
  auto& big = big_store();
  sqlite3* db = nullptr;
  sqlite3_open_v2(big.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    exec(db,
         "SELECT status, platform, count(*), sum(CASE WHEN status = 'SOLD' THEN winning_bid ELSE 0 END) "
         "FROM lots GROUP BY status, platform; SELECT count(*) FROM bids;");
  }
  sqlite3_close(db);
}
BENCHMARK(BM_NaiveRecount)->Unit(benchmark::kMillisecond)->UseRealTime();

// GET /api/analytics?days=N at the end of the seeded time.
void BM_Analytics(benchmark::State& state) {
  auto& big = big_store();
  const domain::TimeMs end = kStart + kLots * kLotStep + 1;
  const domain::Span period{end - state.range(0) * kDayMs, end};
  domain::Analytics figures;
  for (auto _ : state) {
    auto result = big.store().analytics(period, 4);
    if (!result) {
      state.SkipWithError(result.error().message.c_str());
      return;
    }
    figures = std::move(*result);
    benchmark::DoNotOptimize(figures);
  }
  state.counters["days"] = static_cast<double>(state.range(0));
  state.counters["lots_ended"] = static_cast<double>(figures.current_totals.lots_ended);
  state.counters["bids"] = static_cast<double>(figures.current_totals.bids);
}
BENCHMARK(BM_Analytics)->Arg(90)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListLotsPage(benchmark::State& state) {
  auto& big = big_store();
  domain::LotFilter filter;
  filter.status = domain::LotStatus::Live;
  filter.limit = 50;
  filter.offset = 1000;
  for (auto _ : state) {
    auto lots = big.store().list_lots(filter);
    if (!lots || lots->size() != 50) {
      state.SkipWithError("unexpected page");
      return;
    }
    benchmark::DoNotOptimize(lots);
  }
}
BENCHMARK(BM_ListLotsPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetLot(benchmark::State& state) {
  auto& big = big_store();
  domain::RecordId id = 1;
  for (auto _ : state) {
    auto lot = big.store().get_lot(id);
    if (!lot) {
      state.SkipWithError(lot.error().message.c_str());
      return;
    }
    id = id % kLots + 1;
  }
}
BENCHMARK(BM_GetLot)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
