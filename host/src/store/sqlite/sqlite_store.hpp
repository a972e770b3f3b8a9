#pragma once
// The embedded store: one SQLite file (the system's libsqlite3), in WAL mode
// with full synchronisation, shared safely by the threads of this process and
// by other processes that open the same file.

#include <memory>
#include <string>

#include "core/result.hpp"
#include "store/store.hpp"

namespace gavelry::store {

// Opens the store at `path`, creating it (and its missing folders, mode 0700;
// the file mode 0600) when absent, and upgrading an older schema. Unsupported
// for a file that is no SQLite database or that a newer Gavelry has written.
Result<std::unique_ptr<Store>> open_sqlite_store(const std::string& path);

}  // namespace gavelry::store
