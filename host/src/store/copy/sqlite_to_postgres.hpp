#pragma once
// Moving a team onto a shared database: one SQLite store copied into an
// empty PostgreSQL store, records, ids, lot numbers and all.

#include <cstdint>
#include <string>

#include "core/result.hpp"

namespace gavelry::store {

struct CopySummary {
  std::int64_t lots = 0;
  std::int64_t bids = 0;
  std::int64_t photos = 0;
  std::int64_t listings = 0;
  std::int64_t days = 0;  // per-day lot-number counters
};

// Copies every lot (ids, lot numbers, statuses, times, prices, winners),
// every bid, every listing on a platform, every photo with its bytes, every day's lot-number counter and
// the settings of the SQLite store at
// `sqlite_path` into the PostgreSQL store at `conninfo`, in one transaction,
// and sets the new ids to continue past the copied ones (past deleted ones
// too). The SQLite file is brought up to the current schema first, as
// opening it would; the PostgreSQL schema is created when missing.
// NotFound when the file does not exist; Conflict when the PostgreSQL store
// already holds lots, bids or lot numbers: it is never merged into.
Result<CopySummary> copy_sqlite_to_postgres(const std::string& sqlite_path, const std::string& conninfo);

}  // namespace gavelry::store
