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

// Unsupported when the file is newer than this program; `path` names it in
// the message.
Result<void> check_schema_not_newer(int version, const std::string& path);

// Brings the file up to current_schema_version().
Result<void> migrate(Connection& connection, const std::string& path);

}  // namespace gavelry::store::sqlite
