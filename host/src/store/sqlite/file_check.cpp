#include "store/sqlite/file_check.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <system_error>

#include "store/sqlite/schema.hpp"

namespace gavelry::store::sqlite {
namespace {

namespace fs = std::filesystem;

// A path as one shell word, for a command the user may paste.
std::string shell_quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

Result<void> check_whole(Connection& connection, const std::string& path) {
  auto check = connection.prepare("PRAGMA quick_check(1)");
  if (!check) return fail(std::move(check.error()));
  auto row = check->step();
  if (!row) {
    Error error = std::move(row.error());
    error.kind = ErrorKind::Unsupported;
    error.message = "the store '" + path + "' is damaged: " + error.message;
    return fail(std::move(error));
  }
  const std::string verdict = *row ? check->text(0) : "no verdict";
  if (verdict == "ok") return {};
  return fail(Error{ErrorKind::Unsupported, "the store '" + path + "' is damaged: " + verdict, {}, "quick_check"});
}

std::optional<std::string> newest_backup(const std::string& store_path) {
  const fs::path store(store_path);
  const fs::path folder = store.parent_path() / "backups";
  const std::regex name(std::regex_replace(store.stem().string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                        R"(-(\d{8}-\d{6})(-[a-z0-9-]+)?\.db)");
  std::optional<std::string> newest;
  std::string newest_time;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::smatch parts;
    const std::string file = entry.path().filename().string();
    if (!entry.is_regular_file(error) || !std::regex_match(file, parts, name)) continue;
    if (!newest || parts[1].str() > newest_time) {
      newest_time = parts[1].str();
      newest = entry.path().string();
    }
  }
  return newest;
}

Error refusal_at_open(Error error, const std::string& store_path) {
  int code = 0;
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
                       (fs::path(store_path).parent_path() / "backups").string() +
                       "'; move the file aside to start a new store there";
  }
  return refusal;
}

}  // namespace gavelry::store::sqlite
