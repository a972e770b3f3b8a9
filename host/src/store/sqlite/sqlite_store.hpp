#pragma once
// The embedded store: one SQLite file (the system's libsqlite3), in WAL mode
// with full synchronisation, shared safely by the threads of this process and
// by other processes that open the same file.

#include <memory>
#include <string>

#include "core/result.hpp"
#include "domain/local_time.hpp"
#include "store/store.hpp"

namespace gavelry::store {

// Opens the store at `path`, creating it (and its missing folders, mode 0700;
// the file mode 0600) when absent, and upgrading an older schema. Unsupported
// for a file that is no SQLite database or that a newer Gavelry has written.
// Its backups are named, and listed, in the local time of `zone`, which must
// outlive the store.
Result<std::unique_ptr<Store>> open_sqlite_store(const std::string& path,
                                                 const domain::LocalTime& zone = domain::system_local_time());

}  // namespace gavelry::store
