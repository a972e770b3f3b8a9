#include "store/sqlite/backup.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "store/sqlite/connection.hpp"
#include "store/sqlite/database_file.hpp"
#include "store/sqlite/file_check.hpp"
#include "store/sqlite/schema.hpp"
#include "store/sqlite/store_lock.hpp"

namespace gavelry::store::sqlite {
namespace fs = std::filesystem;
namespace {

// Pages copied per step of the online backup (4 KiB each).
constexpr int kPagesPerStep = 256;
// How long a step may keep meeting a lock before the backup gives up.
constexpr std::chrono::milliseconds kBusyTimeout{10'000};
constexpr const char* kFolderLock = ".lock";
constexpr std::string_view kPartialSuffix = ".partial";

// The wall-clock time at `when` in `zone`, to the second: what names a file.
domain::LocalSeconds local_time(BackupClock::time_point when, const domain::LocalTime& zone) {
  return zone.local(std::chrono::time_point_cast<std::chrono::seconds>(when));
}

tl::unexpected<Error> system_error(const std::string& what, const fs::path& path, int error = errno) {
  return fail(ErrorKind::System, what + " '" + path.string() + "': " + std::strerror(error));
}

// One SQLite handle, closed when it goes.
class Database {
 public:
  static Result<Database> open(const std::string& name, int flags, const std::string& shown_as) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
      Error error = sqlite_error(db, code, "cannot open '" + shown_as + "'");
      sqlite3_close(db);
      return fail(std::move(error));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(kBusyTimeout.count()));
    return Database(db);
  }

  Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Database& operator=(Database&&) = delete;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() { sqlite3_close_v2(db_); }

  sqlite3* get() const { return db_; }

  // Closes now, so that the file is whole on disk before it is synced.
  Result<void> close() {
    const int code = sqlite3_close(db_);
    if (code != SQLITE_OK) return fail(sqlite_error(db_, code, "cannot close the database"));
    db_ = nullptr;
    return {};
  }

  Result<void> exec(const std::string& sql) {
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(sqlite_error(db_, code, "the database refused '" + sql + "'"));
    return {};
  }

  // The first column of every row, as text.
  Result<std::vector<std::string>> column(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
    if (code != SQLITE_OK) return fail(sqlite_error(db_, code, "the database refused '" + sql + "'"));
    std::vector<std::string> values;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      values.emplace_back(text != nullptr ? text : "");
    }
    sqlite3_finalize(stmt);
    if (code != SQLITE_DONE) return fail(sqlite_error(db_, code, "the database refused '" + sql + "'"));
    return values;
  }

  Result<std::string> value(const std::string& sql) {
    auto values = column(sql);
    if (!values) return fail(std::move(values.error()));
    if (values->empty()) return fail(ErrorKind::Internal, "'" + sql + "' gave no row");
    return values->front();
  }

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

// "ok", or the first problem that PRAGMA integrity_check names, on one line
// (its rows may hold several, under a "*** in database main ***" heading).
Result<std::string> integrity(Database& db) {
  auto rows = db.column("PRAGMA integrity_check");
  if (!rows) return fail(std::move(rows.error()));
  if (rows->size() == 1 && rows->front() == "ok") return std::string("ok");
  for (const std::string& row : *rows) {
    std::size_t start = 0;
    while (start < row.size()) {
      const std::size_t end = std::min(row.find('\n', start), row.size());
      const std::string_view line = std::string_view(row).substr(start, end - start);
      if (!line.empty() && !line.starts_with("***")) return std::string(line);
      start = end + 1;
    }
  }
  return std::string("the check gave no answer");
}

// ---- files and folders --------------------------------------------------------------

Result<void> sync_path(const fs::path& path, int flags) {
  const int fd = ::open(path.empty() ? "." : path.c_str(), flags | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return system_error("cannot open", path);
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) return system_error("cannot sync", path, error);
  return {};
}

Result<void> sync_file(const fs::path& file) { return sync_path(file, 0); }
// A rename or a removal is durable only once the folder holding it is synced.
Result<void> sync_folder(const fs::path& folder) { return sync_path(folder, O_DIRECTORY); }

Result<void> remove_if_present(const fs::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return system_error("cannot remove", path);
  return {};
}

// The temporary name a file is written under: hidden, and never matching a
// backup's pattern, so no one takes it for a whole copy.
fs::path partial_for(const fs::path& final_path) {
  return final_path.parent_path() / ("." + final_path.filename().string() + std::string(kPartialSuffix));
}

// A temporary file and what SQLite may have left beside it.
void remove_partial(const fs::path& partial) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    ::unlink((partial.string() + suffix).c_str());
  }
}

// The folder's entries; none when it cannot be read (a missing folder holds
// no backups). Iterated with error codes: std::filesystem would throw.
std::vector<fs::directory_entry> entries_of(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(*it);
  }
  return entries;
}

// What interrupted runs left in the folder; only under the folder's lock,
// when no other run can be writing one.
void remove_leftover_partials(const fs::path& folder) {
  for (const auto& entry : entries_of(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with('.') && name.find(kPartialSuffix) != std::string::npos) ::unlink(entry.path().c_str());
  }
}

Result<void> create_private_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return system_error("cannot create", path);
  // The umask may only take permissions away; make the mode exact anyway.
  const bool moded = ::fchmod(fd, 0600) == 0;
  const int error = errno;
  ::close(fd);
  if (!moded) return system_error("cannot set the mode of", path, error);
  return {};
}

// rename() that refuses to replace an existing file.
Result<void> rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno == EEXIST) return fail(ErrorKind::Conflict, "'" + to.string() + "' exists already");
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return system_error("cannot rename into", to);
  // A file system without RENAME_NOREPLACE: link() refuses an existing name
  // just the same, and a temporary name left behind is removed next time.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return fail(ErrorKind::Conflict, "'" + to.string() + "' exists already");
    return system_error("cannot link into", to);
  }
  ::unlink(from.c_str());
  return {};
}

bool is_store_file(const std::string& store_path) {
  std::error_code error;
  return fs::is_regular_file(store_path, error);
}

tl::unexpected<Error> no_store(const std::string& store_path) {
  return fail(ErrorKind::NotFound, "there is no store file '" + store_path + "'");
}

// ---- copying ----------------------------------------------------------------------

// The store, opened with a read transaction begun: the copy is of this one
// snapshot. In WAL mode a reader never holds writers up, so they carry on
// while the steps run; without it, every write between two steps would make
// the backup start over.
Result<Database> open_snapshot(const std::string& store_path) {
  auto db = Database::open(store_path, SQLITE_OPEN_READWRITE, store_path);
  if (!db) return db;
  if (auto begun = db->exec("BEGIN"); !begun) return fail(std::move(begun.error()));
  if (auto read = db->column("SELECT count(*) FROM sqlite_master"); !read) return fail(std::move(read.error()));
  return db;
}

Result<void> copy_pages(sqlite3* source, sqlite3* destination) {
  sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
  if (backup == nullptr) {
    return fail(sqlite_error(destination, sqlite3_errcode(destination), "cannot start the backup"));
  }
  const auto deadline = std::chrono::steady_clock::now() + kBusyTimeout;
  for (;;) {
    const int code = sqlite3_backup_step(backup, kPagesPerStep);
    if (code == SQLITE_DONE) break;
    if (code == SQLITE_OK) {
      std::this_thread::yield();
      continue;
    }
    const int primary = code & 0xFF;
    if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    sqlite3_backup_finish(backup);
    return fail(sqlite_error(destination, code, "the backup failed"));
  }
  const int code = sqlite3_backup_finish(backup);
  if (code != SQLITE_OK) return fail(sqlite_error(destination, code, "the backup failed"));
  return {};
}

// Copies the database open on `source` into a new file at `partial` (mode
// 0600), checks the copy and syncs it. On failure nothing is left there.
Result<void> copy_into(sqlite3* source, const fs::path& partial) {
  if (auto created = create_private_file(partial); !created) return created;
  auto copied = [&]() -> Result<void> {
    auto db = Database::open(partial.string(), SQLITE_OPEN_READWRITE, partial.string());
    if (!db) return fail(std::move(db.error()));
    // No journal and no syncs while copying: the file is nobody's until it
    // is checked, and it is synced as a whole once.
    if (auto set = db->exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"); !set) return set;
    if (auto pages = copy_pages(source, db->get()); !pages) return pages;
    // The copied header carries the store's WAL mode; a backup is a single
    // file, which may be read from a read-only place without -wal and -shm.
    auto mode = db->value("PRAGMA journal_mode = DELETE");
    if (!mode) return fail(std::move(mode.error()));
    if (*mode != "delete") return fail(ErrorKind::System, "the copy kept the journal mode '" + *mode + "'");
    auto checked = integrity(*db);
    if (!checked) return fail(std::move(checked.error()));
    if (*checked != "ok") return fail(ErrorKind::System, "the copy fails its integrity check: " + *checked);
    if (auto closed = db->close(); !closed) return closed;
    return sync_file(partial);
  }();
  if (!copied) remove_partial(partial);
  return copied;
}

// A checked copy of the store at `final_path`, which must not exist yet.
Result<void> write_backup_file(const std::string& store_path, const fs::path& final_path) {
  const fs::path partial = partial_for(final_path);
  {
    auto source = open_snapshot(store_path);
    if (!source) return fail(std::move(source.error()));
    if (auto copied = copy_into(source->get(), partial); !copied) return copied;
  }
  if (auto renamed = rename_no_replace(partial, final_path); !renamed) {
    remove_partial(partial);
    return renamed;
  }
  return sync_folder(final_path.parent_path());
}

// ---- the folder of backups ------------------------------------------------------------

struct Found {
  fs::path path;
  domain::BackupName parts;
};

std::string stem_of(const std::string& store_path) { return fs::path(store_path).stem().string(); }

// The backups of the store in the folder, oldest first.
std::vector<Found> find_backups(const std::string& store_path) {
  std::vector<Found> found;
  const std::string stem = stem_of(store_path);
  std::error_code error;
  for (const auto& entry : entries_of(backup_folder(store_path))) {
    if (!entry.is_regular_file(error)) continue;
    if (auto parts = domain::parse_backup_file_name(stem, entry.path().filename().string())) {
      found.push_back({entry.path(), *parts});
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.parts.time != b.parts.time) return a.parts.time < b.parts.time;
    if (a.parts.sequence != b.parts.sequence) return a.parts.sequence < b.parts.sequence;
    return a.path < b.path;
  });
  return found;
}

std::vector<domain::LocalSeconds> automatic_times(const std::vector<Found>& found, std::vector<const Found*>* which) {
  std::vector<domain::LocalSeconds> times;
  for (const Found& backup : found) {
    if (backup.parts.kind != BackupKind::Automatic) continue;
    times.push_back(backup.parts.time);
    if (which != nullptr) which->push_back(&backup);
  }
  return times;
}

// A path as an SQLite URI's path: '%', '?' and '#' would end or escape it.
std::string uri_of(const fs::path& path) {
  std::string uri = "file:";
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  for (const char c : (error ? path : absolute).lexically_normal().string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

// Its number of lots, or nothing when it cannot be read as a store.
// Immutable: a backup never changes, and reading it must leave no -wal,
// -shm or lock behind.
std::optional<std::int64_t> count_lots(const fs::path& path) {
  auto db = Database::open(uri_of(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path.string());
  if (!db) return std::nullopt;
  auto count = db->value("SELECT count(*) FROM lots");
  if (!count) return std::nullopt;
  try {
    return std::stoll(*count);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Nothing when the file went (pruned meanwhile).
std::optional<BackupInfo> describe(const Found& found) {
  std::error_code error;
  const std::uintmax_t bytes = fs::file_size(found.path, error);
  if (error) return std::nullopt;
  BackupInfo info;
  info.path = found.path;
  info.name = found.path.filename().string();
  info.time = found.parts.time;
  info.sequence = found.parts.sequence;
  info.kind = found.parts.kind;
  info.bytes = bytes;
  info.lots = count_lots(found.path);
  return info;
}

Result<fs::path> prepare_backup_folder(const std::string& store_path) {
  const fs::path folder = backup_folder(store_path);
  if (auto made = make_private_folder(folder, "the backups' folder"); !made) return fail(std::move(made.error()));
  return folder;
}

Result<LockFile> lock_folder(const fs::path& folder, LockFile::Wait wait) {
  return LockFile::take(folder / kFolderLock, LockMode::Exclusive, wait);
}

// Under the folder's lock: a new backup of the store, at the first free
// sequence number of `now`'s second.
Result<BackupInfo> write_named_backup(const std::string& store_path, const fs::path& folder, BackupKind kind,
                                      BackupClock::time_point now, const domain::LocalTime& zone) {
  remove_leftover_partials(folder);
  const std::string stem = stem_of(store_path);
  domain::BackupName parts{local_time(now, zone), 1, kind};
  std::error_code error;
  while (fs::exists(folder / domain::backup_file_name(stem, parts), error)) ++parts.sequence;
  const fs::path final_path = folder / domain::backup_file_name(stem, parts);
  if (auto written = write_backup_file(store_path, final_path); !written) {
    return fail(written.error().kind, "cannot back up the store '" + store_path + "': " + written.error().message);
  }
  auto info = describe({final_path, parts});
  if (!info) return fail(ErrorKind::System, "the backup '" + final_path.string() + "' went as soon as it was made");
  return std::move(*info);
}

// Under the folder's lock.
Result<std::vector<std::string>> prune_locked(const std::string& store_path, BackupClock::time_point now,
                                              const domain::LocalTime& zone) {
  const std::vector<Found> found = find_backups(store_path);
  std::vector<const Found*> automatic;
  const std::vector<domain::LocalSeconds> times = automatic_times(found, &automatic);
  std::vector<std::string> removed;
  for (const std::size_t index : domain::backups_to_prune(times, local_time(now, zone))) {
    const fs::path& path = automatic[index]->path;
    if (auto gone = remove_if_present(path); !gone) return fail(std::move(gone.error()));
    removed.push_back(path.filename().string());
  }
  if (!removed.empty()) {
    if (auto synced = sync_folder(backup_folder(store_path)); !synced) return fail(std::move(synced.error()));
  }
  return removed;
}

// ---- restoring ----------------------------------------------------------------------

// The file to restore, open on one snapshot, once it has shown itself a whole
// Gavelry store that this program can open.
Result<Database> open_restorable(const fs::path& file) {
  const std::string shown = "'" + file.string() + "'";
  auto refused = [&](const std::string& why) { return fail(ErrorKind::Unsupported, shown + " " + why); };
  auto db = Database::open(file.string(), SQLITE_OPEN_READONLY, file.string());
  if (!db) return refused("cannot be opened: " + db.error().message);
  auto version = db->exec("BEGIN").and_then([&] { return db->value("PRAGMA user_version"); });
  if (!version) {
    if (version.error().kind == ErrorKind::Unsupported) return fail(std::move(version.error()));
    return refused("cannot be read as a Gavelry store: " + version.error().message);
  }
  const long long schema = std::atoll(version->c_str());
  if (schema > current_schema_version()) {
    return refused("was written by a newer Gavelry (schema " + *version + ", this program knows up to " +
                   std::to_string(current_schema_version()) + ")");
  }
  auto lots = db->value("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'lots'");
  if (!lots) return refused("cannot be read as a Gavelry store: " + lots.error().message);
  if (schema < 1 || *lots != "1") return refused("is an SQLite database of another program, not a Gavelry store");
  auto checked = integrity(*db);
  if (!checked) return refused("is damaged: " + checked.error().message);
  if (*checked != "ok") return refused("is damaged: " + *checked);
  return db;
}

}  // namespace

fs::path backup_folder(const std::string& store_path) { return fs::path(store_path).parent_path() / "backups"; }

Result<BackupInfo> make_backup(const std::string& store_path, BackupKind kind, BackupClock::time_point now,
                               const domain::LocalTime& zone) {
  if (!is_store_file(store_path)) return no_store(store_path);
  auto store_lock = StoreLock::acquire(store_path, LockMode::Shared);
  if (!store_lock) return fail(std::move(store_lock.error()));
  auto folder = prepare_backup_folder(store_path);
  if (!folder) return fail(std::move(folder.error()));
  auto folder_lock = lock_folder(*folder, LockFile::Wait::Yes);
  if (!folder_lock) return fail(std::move(folder_lock.error()));
  return write_named_backup(store_path, *folder, kind, now, zone);
}

Result<void> backup_store_to(const std::string& store_path, const fs::path& out) {
  if (!is_store_file(store_path)) return no_store(store_path);
  std::error_code error;
  if (fs::exists(fs::symlink_status(out, error))) {
    return fail(ErrorKind::Conflict, "'" + out.string() + "' exists already: a backup never replaces a file");
  }
  auto store_lock = StoreLock::acquire(store_path, LockMode::Shared);
  if (!store_lock) return fail(std::move(store_lock.error()));
  remove_partial(partial_for(out));
  if (auto written = write_backup_file(store_path, out); !written) {
    return fail(written.error().kind, "cannot back up the store '" + store_path + "': " + written.error().message);
  }
  return {};
}

Result<BackupListing> list_backups(const std::string& store_path) {
  BackupListing listing;
  const std::vector<Found> found = find_backups(store_path);
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    if (auto info = describe(*it)) {
      listing.total_bytes += info->bytes;
      listing.backups.push_back(std::move(*info));
    }
  }
  return listing;
}

Result<bool> backup_due(const std::string& store_path, BackupClock::time_point now, const domain::LocalTime& zone) {
  return domain::automatic_backup_due(automatic_times(find_backups(store_path), nullptr), local_time(now, zone));
}

Result<DailyBackup> make_daily_backup_if_due(const std::string& store_path, BackupClock::time_point now,
                                             const domain::LocalTime& zone) {
  if (!is_store_file(store_path)) return no_store(store_path);
  auto store_lock = StoreLock::acquire(store_path, LockMode::Shared);
  if (!store_lock) return fail(std::move(store_lock.error()));
  auto folder = prepare_backup_folder(store_path);
  if (!folder) return fail(std::move(folder.error()));
  DailyBackup daily;
  auto folder_lock = lock_folder(*folder, LockFile::Wait::No);
  if (!folder_lock) {
    if (folder_lock.error().kind != ErrorKind::Conflict) return fail(std::move(folder_lock.error()));
    daily.outcome = DailyBackup::Outcome::Busy;
    return daily;
  }
  // Asked again under the lock: another process may have just made it.
  const auto due = backup_due(store_path, now, zone);
  if (!due) return fail(due.error());
  if (!*due) return daily;
  auto made = write_named_backup(store_path, *folder, BackupKind::Automatic, now, zone);
  if (!made) return fail(std::move(made.error()));
  daily.outcome = DailyBackup::Outcome::Made;
  daily.made = std::move(*made);
  auto pruned = prune_locked(store_path, now, zone);
  if (!pruned) return fail(std::move(pruned.error()));
  daily.pruned = std::move(*pruned);
  return daily;
}

Result<std::vector<std::string>> prune_backups(const std::string& store_path, BackupClock::time_point now,
                                               const domain::LocalTime& zone) {
  const fs::path folder = backup_folder(store_path);
  std::error_code error;
  if (!fs::is_directory(folder, error)) return std::vector<std::string>{};
  auto folder_lock = lock_folder(folder, LockFile::Wait::Yes);
  if (!folder_lock) return fail(std::move(folder_lock.error()));
  return prune_locked(store_path, now, zone);
}

namespace {

// Whether the store file opens and passes the check made at every open.
bool passes_quick_check(const std::string& store_path) {
  auto connection = Connection::open(store_path);
  return connection && check_whole(**connection, store_path).has_value();
}

// The store's bytes (and its -wal's) copied beside it, synced.
Result<fs::path> keep_damaged_aside(const std::string& store_path, BackupClock::time_point now,
                                    const domain::LocalTime& zone) {
  const fs::path aside = store_path + ".damaged-" + domain::stamp(local_time(now, zone));
  std::error_code error;
  for (const char* suffix : {"", "-wal"}) {
    const fs::path from = store_path + suffix;
    if (!fs::exists(from, error)) continue;
    fs::copy_file(from, aside.string() + suffix, fs::copy_options::none, error);
    if (error) return fail(ErrorKind::System, "cannot copy '" + from.string() + "' aside: " + error.message());
    const int fd = ::open((aside.string() + suffix).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
      if (fd >= 0) ::close(fd);
      return fail(ErrorKind::System, "cannot sync '" + aside.string() + suffix + "'");
    }
    ::close(fd);
  }
  if (auto synced = sync_folder(fs::path(store_path).parent_path()); !synced) return fail(std::move(synced.error()));
  return aside;
}

}  // namespace

Result<Restored> restore_backup(const std::string& store_path, const fs::path& backup_file,
                                BackupClock::time_point now, const domain::LocalTime& zone) {
  std::error_code error;
  if (!fs::exists(backup_file, error)) {
    return fail(ErrorKind::NotFound, "there is no file '" + backup_file.string() + "' to restore");
  }
  if (!fs::is_regular_file(backup_file, error)) {
    return fail(ErrorKind::InvalidArgument, "'" + backup_file.string() + "' is not a file");
  }
  const bool had_store = is_store_file(store_path);
  if (had_store && fs::equivalent(store_path, backup_file, error)) {
    return fail(ErrorKind::InvalidArgument, "'" + backup_file.string() + "' is the store itself");
  }
  auto source = open_restorable(backup_file);
  if (!source) return fail(std::move(source.error()));

  auto store_lock = StoreLock::acquire(store_path, LockMode::Exclusive);
  if (!store_lock) return fail(std::move(store_lock.error()));

  Restored restored;
  if (had_store && !passes_quick_check(store_path)) {
    auto kept = keep_damaged_aside(store_path, now, zone);
    if (!kept) {
      return fail(kept.error().kind, "nothing was restored, since the damaged store could not be kept first: " +
                                         kept.error().message);
    }
    restored.damaged_kept = std::move(*kept);
  } else if (had_store) {
    auto folder = prepare_backup_folder(store_path);
    if (!folder) return fail(std::move(folder.error()));
    auto folder_lock = lock_folder(*folder, LockFile::Wait::Yes);
    if (!folder_lock) return fail(std::move(folder_lock.error()));
    auto kept = write_named_backup(store_path, *folder, BackupKind::BeforeRestore, now, zone);
    if (!kept) {
      return fail(kept.error().kind, "nothing was restored, since the store could not be kept first: " +
                                         kept.error().message);
    }
    restored.before_restore = std::move(*kept);
  }

  const fs::path store(store_path);
  const fs::path partial = partial_for(store);
  remove_partial(partial);
  if (auto copied = copy_into(source->get(), partial); !copied) {
    return fail(copied.error().kind, "cannot copy '" + backup_file.string() + "': " + copied.error().message);
  }
  if (auto closed = source->close(); !closed) return fail(std::move(closed.error()));

  // The old file's -wal (already checkpointed by the backup's connection
  // when it closed) must not outlive it: replayed onto the new file it would
  // corrupt it. A rollback journal likewise.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (auto gone = remove_if_present(store_path + suffix); !gone) {
      remove_partial(partial);
      return fail(std::move(gone.error()));
    }
  }
  if (::rename(partial.c_str(), store.c_str()) != 0) {
    auto failed = system_error("cannot move the restored copy into place at", store);
    remove_partial(partial);
    return failed;
  }
  if (auto synced = sync_folder(store.parent_path()); !synced) return fail(std::move(synced.error()));
  return restored;
}

}  // namespace gavelry::store::sqlite
