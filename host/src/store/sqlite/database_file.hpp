#pragma once
// The store file's place on disk, made private before SQLite touches it: the
// database holds a business's sales, and SQLite gives the -wal and -shm files
// the mode of the database file.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace gavelry::store::sqlite {

// Creates the missing folders of `path` with mode 0700 and the file itself,
// empty, with mode 0600. Existing folders and an existing file are left as
// they are.
Result<void> prepare_database_file(const std::string& path);

// One folder made with exactly mode 0700 (the umask may only take
// permissions away); an existing folder is left as it is. `role` names it in
// the refusal when a file is in its way ("the store's folder").
Result<void> make_private_folder(const std::filesystem::path& folder, std::string_view role);

}  // namespace gavelry::store::sqlite
