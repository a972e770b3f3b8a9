/*
 * Decides whether a store file is sound and words the refusal when it is not. check_whole() asks
 * SQLite about one table at a time and stops at the first problem. refusal_at_open() sorts errors
 * by kind and code, and passes those a backup may cure to with_restore_hint(), which looks for a
 * readable backup and adds the command that restores it.
 */
#include "store/sqlite/file_check.hpp"

#include <cstdlib>
#include <vector>

#include "store/sqlite/backup.hpp"
#include "store/sqlite/schema.hpp"

namespace gavelry::store::sqlite {
namespace {

// A path as one shell word, for a command the user may paste.
std::string shell_quoted(const std::string& text) {
  // A quote inside the text closes the word, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

Result<void> check_whole(Connection& connection, const std::string& path) {
  const auto damaged = [&path](Error error) {
    error.kind = ErrorKind::Unsupported;
    error.message = "the store '" + path + "' is damaged: " + error.message;
    return error;
  };
  auto listing = connection.prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name <> ?1 ORDER BY name");
  if (!listing) return fail(std::move(listing.error()));
  listing->bind(1, kPhotoBytesTable);
  // sqlite_schema holds no row about itself, so the listing cannot return it and it is put in by
  // hand.
  std::vector<std::string> tables{"sqlite_schema"};
  for (;;) {
    auto row = listing->step();
    if (!row) return fail(damaged(std::move(row.error())));
    if (!*row) break;
    tables.push_back(listing->text(0));
  }
  for (const std::string& table : tables) {
    // The pragma's table-valued form takes the table as a bound value.
    auto check = connection.prepare("SELECT quick_check FROM pragma_quick_check(?1)");
    if (!check) return fail(damaged(std::move(check.error())));
    check->bind(1, table);
    // One row is enough: it is either "ok" or the first problem found.
    auto row = check->step();
    if (!row) return fail(damaged(std::move(row.error())));
    const std::string verdict = *row ? check->text(0) : "no verdict";
    if (verdict != "ok") return fail(Error{ErrorKind::Unsupported, "the store '" + path + "' is damaged: " + verdict, {}, "quick_check"});
  }
  return {};
}

std::optional<std::string> newest_backup(const std::string& store_path) {
  // A backup folder that cannot be listed gives the same answer as one with no readable backup.
  auto listing = list_backups(store_path);
  if (!listing) return std::nullopt;
  for (const BackupInfo& backup : listing->backups) {  // newest first
    if (!backup.damaged()) return backup.path.string();
  }
  return std::nullopt;
}

Error refusal_at_open(Error error, const std::string& store_path) {
  int code = 0;
  // The number follows the seven characters of "sqlite ". Extended codes keep the primary code in
  // their low byte: for "sqlite 779", 779 & 0xFF is 11, SQLITE_CORRUPT. Any other code leaves 0
  // here and the kind as it was.
  if (error.code.starts_with("sqlite ")) code = std::atoi(error.code.c_str() + 7);
  if ((code & 0xFF) == SQLITE_CORRUPT) {
    error.kind = ErrorKind::Unsupported;
    error.message = "the store '" + store_path + "' is damaged: " + error.message;
  }
  if (error.kind != ErrorKind::Unsupported || error.code == kNewerSchemaCode) return error;
  return with_restore_hint(std::move(error), store_path);
}

Error with_restore_hint(Error refusal, const std::string& store_path) {
  refusal.message += "; the file was left as it is. ";
  if (const auto backup = newest_backup(store_path)) {
    refusal.message += "Restore the newest backup with: gavelry-server --data " + shell_quoted(store_path) +
                       " --restore " + shell_quoted(*backup);
  } else {
    refusal.message += "No backup of it was found in '" +
                       backup_folder(store_path).string() +
                       "'; move the file aside to start a new store there";
  }
  return refusal;
}

}  // namespace gavelry::store::sqlite
