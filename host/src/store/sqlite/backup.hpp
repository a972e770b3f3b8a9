#pragma once
// Backups of an SQLite store, in the folder "backups" beside it (mode 0700,
// files 0600), named by domain::backup_file_name in local time (the
// machine's, unless a caller gives another zone):
// /x/gavelry.db -> /x/backups/gavelry-20261215-223000.db.
//
// A backup is copied with SQLite's online backup API from one read snapshot
// (the store is in WAL mode, so writers in this or other processes go on
// meanwhile), written under a temporary name, checked with PRAGMA
// integrity_check, and only then synced and renamed into place: a name
// matching the pattern always holds a whole, checked copy, even after a
// kill -9 at any moment. Everything done in the folder runs under an
// exclusive flock on backups/.lock, which also lets the next run remove the
// temporary files that an interrupted one left.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "domain/backup_policy.hpp"
#include "domain/local_time.hpp"

namespace gavelry::store::sqlite {

using BackupClock = std::chrono::system_clock;
using domain::BackupKind;

struct BackupInfo {
  std::filesystem::path path;
  std::string name;  // the file's name in the folder
  domain::LocalSeconds time;  // from the name
  int sequence = 1;           // from the name: 2, 3, ... for later ones of one second
  BackupKind kind = BackupKind::Automatic;
  std::uintmax_t bytes = 0;
  std::optional<std::int64_t> lots;  // its number of lots; none when it cannot be read

  bool damaged() const { return !lots.has_value(); }
};

struct BackupListing {
  std::vector<BackupInfo> backups;  // newest first
  std::uintmax_t total_bytes = 0;
};

// "<folder of the store>/backups".
std::filesystem::path backup_folder(const std::string& store_path);

// A backup of the store of the given kind, named for `now`. A name already
// taken in that second gets the next sequence number, never overwritten.
// Waits for a backup that another process is making. NotFound when there is
// no store file; Conflict while the store is being restored.
Result<BackupInfo> make_backup(const std::string& store_path, BackupKind kind,
                               BackupClock::time_point now = BackupClock::now(),
                               const domain::LocalTime& zone = domain::system_local_time());

// A backup of the store written to exactly `out` (temporary name beside it,
// checked, synced, renamed). Conflict when `out` exists: it is never
// overwritten.
Result<void> backup_store_to(const std::string& store_path, const std::filesystem::path& out);

// Every backup of the store (files in the folder that do not match the
// pattern are left out), newest first, each with its size and its number
// of lots counted read-only; one that cannot be read is listed as damaged.
Result<BackupListing> list_backups(const std::string& store_path);

// True when no automatic backup of `now`'s local calendar day exists.
Result<bool> backup_due(const std::string& store_path, BackupClock::time_point now = BackupClock::now(),
                        const domain::LocalTime& zone = domain::system_local_time());

struct DailyBackup {
  enum class Outcome {
    Made,    // an automatic backup was made, and old ones pruned
    NotDue,  // today's exists already
    Busy,    // another process holds the folder's lock: it is doing the job
  };
  Outcome outcome = Outcome::NotDue;
  std::optional<BackupInfo> made;
  std::vector<std::string> pruned;  // names of the backups removed
};

// What a program that has the store open calls at open and then on a timer:
// under the folder's lock (never waiting for it), makes today's automatic
// backup when it is due, then prunes.
Result<DailyBackup> make_daily_backup_if_due(const std::string& store_path,
                                             BackupClock::time_point now = BackupClock::now(),
                                             const domain::LocalTime& zone = domain::system_local_time());

// Removes the automatic backups that domain::backups_to_prune gives up at
// `now`; manual and before-restore backups are never removed. The names
// removed.
Result<std::vector<std::string>> prune_backups(const std::string& store_path,
                                               BackupClock::time_point now = BackupClock::now(),
                                               const domain::LocalTime& zone = domain::system_local_time());

struct Restored {
  std::optional<BackupInfo> before_restore;  // none when there was no store file to keep
  // A store too damaged for a checked backup is kept as it was, byte for
  // byte, beside the store ("<store>.damaged-YYYYMMDD-HHMMSS"), with its -wal.
  std::optional<std::filesystem::path> damaged_kept;
};

// Replaces the store with a copy of `backup_file`. A store that fails its
// quick_check cannot be kept in a checked backup: its bytes are copied aside
// (Restored::damaged_kept) instead, so that the restore the open refusal
// proposes goes ahead and nothing is lost. Refused (Unsupported)
// unless the file is a whole Gavelry store this program can open: an SQLite
// database with a lots table, a schema version from 1 to
// current_schema_version(), passing PRAGMA integrity_check. Conflict
// "another program has the store open" when the store's lock (StoreLock)
// cannot be had exclusively. Before anything is replaced, the store is kept
// in a before-restore backup. No connection of this process may be open on
// the store while this runs; a refusal leaves the store as it was.
Result<Restored> restore_backup(const std::string& store_path, const std::filesystem::path& backup_file,
                                BackupClock::time_point now = BackupClock::now(),
                                const domain::LocalTime& zone = domain::system_local_time());

}  // namespace gavelry::store::sqlite
