#pragma once
// Whether a store file is whole before anything is written to it, and what a
// user whose file is refused can do about it.

#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "store/sqlite/connection.hpp"

namespace gavelry::store::sqlite {

// The table of the photos' display and thumbnail bytes.
inline constexpr std::string_view kPhotoBytesTable = "photo_files";

// SQLite's quick_check of every table and index: Unsupported, naming the
// first problem it finds, unless the file is whole. The photos' bytes are
// left out. They are most of a store that has photos and are only read when
// a photo is shown, so a store with thousands of photos opens as fast as an
// empty one; a damaged photo fails alone, when it is read.
Result<void> check_whole(Connection& connection, const std::string& path);

// The newest backup beside the store (list_backups) that can still be read.
std::optional<std::string> newest_backup(const std::string& store_path);

// The refusal of a file at open, with the way out where a backup is one: a
// file that is no store, another program's or damaged (whichever check met
// the damage first). A newer Gavelry's store and failures of the system
// (a folder in the way, no permission) pass unchanged.
Error refusal_at_open(Error error, const std::string& store_path);

// `refusal` with the way out: the newest backup and the command that
// restores it, or that there is none. The file itself is left as it is.
Error with_restore_hint(Error refusal, const std::string& store_path);

}  // namespace gavelry::store::sqlite
