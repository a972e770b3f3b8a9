#pragma once
// Helpers of the backup and restore tests: clock times, whole files, and
// stores with known lots.

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "raw_sqlite.hpp"
#include "store/sqlite/sqlite_store.hpp"
#include "test_support.hpp"

namespace gavelry::testing {

namespace fs = std::filesystem;

inline constexpr domain::TimeMs kT0 = 1'797'292'800'000;
inline constexpr const char* kDay = "20261215";

// The instant whose UTC wall-clock reading is "YYYYMMDD-HHMMSS"; the tests
// that name files by it run with TZ=UTC0, where that is the local reading.
inline std::chrono::system_clock::time_point utc(const std::string& text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(text.c_str(), "%4d%2d%2d-%2d%2d%2d", &y, &mo, &d, &h, &mi, &s) != 6) {
    throw std::invalid_argument("bad time " + text);
  }
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  return sys_days{date} + hours{h} + minutes{mi} + seconds{s};
}

// In one read: the stores compared here are tens of megabytes.
inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::string bytes(fs::file_size(path), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return bytes;
}

inline void write_file(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}


// The names of the entries of a folder, sorted.
inline std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Creates `count` lots titled "<prefix> <n>" through the store; their numbers.
inline std::vector<std::string> add_lots(store::Store& store, const std::string& prefix, int count) {
  std::vector<std::string> numbers;
  for (int i = 0; i < count; ++i) {
    numbers.push_back(must(store.create_lot(new_lot(prefix + " " + std::to_string(i)), kT0 + i, kDay)).lot_number);
  }
  return numbers;
}

inline std::vector<std::string> add_lots(const std::string& store_path, const std::string& prefix, int count) {
  auto store = must(store::open_sqlite_store(store_path));
  return add_lots(*store, prefix, count);
}

// The lot numbers in a store or backup file, sorted.
inline std::vector<std::string> lot_numbers_in(const fs::path& path) {
  std::vector<std::string> numbers;
  for (const auto& row : RawSqlite(path.string()).rows("SELECT lot_number FROM lots ORDER BY lot_number")) {
    numbers.push_back(row.front());
  }
  return numbers;
}

inline std::string integrity_of(const fs::path& path) { return RawSqlite(path.string()).text("PRAGMA integrity_check"); }

// A store of `lots` lots of about 1 KB each, written in bulk (a different
// day from kDay, so the store's own numbering stays clear of them).
inline void make_bulky_store(const std::string& path, int lots) {
  must(store::open_sqlite_store(path));
  RawSqlite(path).rows(
      "INSERT INTO lots (lot_number, platform, title, description, item_count, starting_price, status, created_at,"
      " updated_at) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)"
      " SELECT printf('AL-20260101-%06d', i), 'WHATNOT', 'Bulk ' || i, hex(randomblob(450)), 1, 1000, 'DRAFT', 0, 0"
      " FROM n",
      {lots});
}

// Garbage over most of one page of the lots' tree (page 41 of a bulky store
// of some hundreds of lots); the first page (schema and version) stays
// readable, so only a check of the whole file finds it.
inline void damage_a_page(const std::string& path) {
  std::string bytes = read_file(path);
  constexpr std::size_t kStart = 40 * 4096 + 100;
  if (bytes.size() < kStart + 2000) throw std::runtime_error("too small a store to damage: " + path);
  for (std::size_t i = kStart; i < kStart + 2000; ++i) bytes[i] = static_cast<char>(i * 7);
  write_file(path, bytes);
}

}  // namespace gavelry::testing
