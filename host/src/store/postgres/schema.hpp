#pragma once
// The store's tables in a PostgreSQL database, kept current by numbered
// migration steps. The table schema_migrations lists the steps a database
// has had; each step runs in one transaction under an advisory lock, so a
// database is always at one whole version, and several processes starting
// on an old one upgrade it exactly once.

#include "core/result.hpp"
#include "store/postgres/connection.hpp"

namespace gavelry::store::postgres {

// The version this program writes: the number of migration steps.
int current_schema_version();

// 0 for a database without our tables.
Result<int> read_schema_version(Connection& connection);

// Brings the database up to current_schema_version(). Unsupported when a
// newer Gavelry has written it, or when it holds another program's tables.
Result<void> migrate(Connection& connection);

}  // namespace gavelry::store::postgres
