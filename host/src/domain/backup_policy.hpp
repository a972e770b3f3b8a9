#pragma once
// A store's backups as pure rules over local calendar times, testable
// without files or clocks: how a backup is named, which automatic backups to
// keep, and when the next is due. Backups made by hand or before a restore
// are never given to the pruning rule: they are never pruned.

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/local_time.hpp"

namespace gavelry::domain {

// Only automatic backups are ever pruned; the kind is kept in the name.
enum class BackupKind { Automatic, Manual, BeforeRestore };

// "automatic", "manual", "before-restore".
std::string_view to_string(BackupKind kind);

struct BackupName {
  LocalSeconds time;
  int sequence = 1;  // 2, 3, ... when backups of this kind already took that second
  BackupKind kind = BackupKind::Automatic;
  bool operator==(const BackupName&) const = default;
};

// "<stem>-YYYYMMDD-HHMMSS[-N][-manual|-before-restore].db", N only from 2:
// backup_file_name("gavelry", {20261215 22:30:00, 1, Manual}) is
// "gavelry-20261215-223000-manual.db".
std::string backup_file_name(std::string_view stem, const BackupName& name);

// The parts of a backup's file name made by backup_file_name for `stem`, or
// nullopt for any other name (another store's backups included).
std::optional<BackupName> parse_backup_file_name(std::string_view stem, std::string_view file_name);

// The newest backup of each of this many calendar days, today included...
inline constexpr int kDailyBackupsKept = 7;
// ...and the newest of each of this many 7-day weeks before those days.
inline constexpr int kWeeklyBackupsKept = 4;

// The indices (ascending) into `automatic` of the backups to prune at `now`.
// Kept: the newest of each of the last kDailyBackupsKept days and of each of
// the kWeeklyBackupsKept weeks before them, and every backup later than
// `now` (the clock was set back: deleting on its word would lose data).
// Of two backups with the same time, the later in `automatic` is the newer.
std::vector<std::size_t> backups_to_prune(std::span<const LocalSeconds> automatic, LocalSeconds now);

// True when none of the automatic backups is of `now`'s calendar day.
bool automatic_backup_due(std::span<const LocalSeconds> automatic, LocalSeconds now);

}  // namespace gavelry::domain
