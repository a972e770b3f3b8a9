#pragma once
// The store's tables, kept current by numbered migration steps. The file's
// PRAGMA user_version says which steps it has had; each step runs in one
// write transaction, so a file is always at one whole version, and several
// processes opening an old file at once upgrade it exactly once.

#include <string>

#include "core/result.hpp"
#include "store/sqlite/connection.hpp"

namespace gavelry::store::sqlite {

// The version this program writes: the number of migration steps.
int current_schema_version();

Result<int> read_schema_version(Connection& connection);

// The file's schema version, read without writing anything; Unsupported
// when the file is not ours to write: no database, written by a newer
// program, or (at version 0) another program's database. `path` names the
// file in the message.
Result<int> inspect_schema(Connection& connection, const std::string& path);

// Brings the file up to current_schema_version().
Result<void> migrate(Connection& connection, const std::string& path);

}  // namespace gavelry::store::sqlite
