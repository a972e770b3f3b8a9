#pragma once
// The shared store: one PostgreSQL database (through libpq) that several
// Gavelry programs, on several machines, use at once. Concurrent writers are
// kept apart by transactions and row locks.

#include <memory>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "store/store.hpp"

namespace gavelry::store {

// Connects with `conninfo` (a postgresql:// URI or a key=value string;
// libpq's environment variables, TLS and authentication apply) and brings
// the database's schema up to date. Unavailable when the server cannot be
// reached; Unsupported for a database of another program or a newer Gavelry.
Result<std::unique_ptr<Store>> open_postgres_store(const std::string& conninfo);

// Whether --data names a PostgreSQL database rather than an SQLite file:
// a postgresql:// or postgres:// URI, or a key=value conninfo (a '=' in it,
// not starting with '/', '.' or '~', which begin a file's path).
bool names_postgres_store(std::string_view data);

}  // namespace gavelry::store
