#pragma once
// The store's tables, kept current by numbered migration steps. The file's
// PRAGMA user_version says which steps it has had; each step runs in one
// write transaction, so a file is always at one whole version, and several
// processes opening an old file at once upgrade it exactly once.

#include <cstdint>
#include <string>

#include "core/result.hpp"
#include "store/sqlite/connection.hpp"

namespace gavelry::store::sqlite {

// The version this program writes: the number of migration steps.
int current_schema_version();

// What a store file carries in its header as SQLite's application_id, so that
// it is told from another program's database: "GVLY". A store made before
// it existed (0) is recognised by its schema and gets it on upgrade.
inline constexpr std::int32_t kApplicationId = 0x47564C59;

// The Error code of the refusal of a store that a newer Gavelry wrote.
inline constexpr const char* kNewerSchemaCode = "newer schema";

Result<int> read_schema_version(Connection& connection);

// The file's schema version, read without writing anything; Unsupported
// when the file is not ours to write: no database, written by a newer
// program, or (at version 0) another program's database. `path` names the
// file in the message.
Result<int> inspect_schema(Connection& connection, const std::string& path);

// Brings the file up to current_schema_version(), or to `up_to` when that is
// lower (for tests that need a file of an older version).
Result<void> migrate(Connection& connection, const std::string& path, int up_to = current_schema_version());

}  // namespace gavelry::store::sqlite
