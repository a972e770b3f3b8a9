#pragma once
// The store file's place on disk, made private before SQLite touches it: the
// database holds a business's sales, and SQLite gives the -wal and -shm files
// the mode of the database file.

#include <string>

#include "core/result.hpp"

namespace gavelry::store::sqlite {

// Creates the missing folders of `path` with mode 0700 and the file itself,
// empty, with mode 0600. Existing folders and an existing file are left as
// they are.
Result<void> prepare_database_file(const std::string& path);

}  // namespace gavelry::store::sqlite
