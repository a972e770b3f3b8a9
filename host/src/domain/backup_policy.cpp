/*
 * Writes and reads backup file names, and decides from local times alone which automatic backups
 * to drop and whether a new one is due. Names are built and parsed as mirror images, so a change
 * to the layout must be made in both functions. Pruning sorts backups into slots by age in days,
 * keeps the newest of each slot, and returns the indices of the rest for the caller to act on.
 */
#include "domain/backup_policy.hpp"

#include <map>

namespace gavelry::domain {
namespace {

using namespace std::chrono;

constexpr std::string_view kManualSuffix = "-manual";
constexpr std::string_view kBeforeRestoreSuffix = "-before-restore";
constexpr std::string_view kExtension = ".db";

// The value of exactly `count` ASCII digits at the front of `text`, consumed.
std::optional<int> take_digits(std::string_view& text, std::size_t count) {
  // On failure the text stays unconsumed, because the prefix is removed only after every digit has
  // been checked.
  if (text.size() < count) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(count);
  return value;
}

bool take(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// The slot a backup of `day` keeps at most one backup in: 0..6 for the last
// seven days (0 is today), then one slot per week; -1 when it is older.
int slot_of(std::chrono::local_days day, std::chrono::local_days today) {
  const auto age = static_cast<int>((today - day).count());
  if (age < kDailyBackupsKept) return age;
  // Ages 7 to 13 share slot 7 and ages 28 to 34 slot 10; at 35 days the week is 4 and the backup
  // has no slot. Ages count back from today, so a backup moves through the slots as days pass.
  const int week = (age - kDailyBackupsKept) / 7;
  if (week < kWeeklyBackupsKept) return kDailyBackupsKept + week;
  return -1;
}

}  // namespace

std::string_view to_string(BackupKind kind) {
  switch (kind) {
    case BackupKind::Automatic: return "automatic";
    case BackupKind::Manual: return "manual";
    case BackupKind::BeforeRestore: return "before-restore";
  }
  return "automatic";
}

std::string backup_file_name(std::string_view stem, const BackupName& name) {
  std::string out(stem);
  out += '-';
  out += stamp(name.time);
  if (name.sequence > 1) out += "-" + std::to_string(name.sequence);
  if (name.kind == BackupKind::Manual) out += kManualSuffix;
  if (name.kind == BackupKind::BeforeRestore) out += kBeforeRestoreSuffix;
  out += kExtension;
  return out;
}

std::optional<BackupName> parse_backup_file_name(std::string_view stem, std::string_view file_name) {
  std::string_view rest = file_name;
  // The dash after the stem and the digits required next turn away a longer stem: for "gavelry",
  // the name "gavelry-old-20261215-223000.db" fails at "old-".
  if (!take(rest, stem) || !take(rest, "-") || !rest.ends_with(kExtension)) return std::nullopt;
  rest.remove_suffix(kExtension.size());

  BackupName name;
  // The kind is stripped from the end first, so that only the time and an optional sequence remain
  // to be read from the front.
  if (rest.ends_with(kManualSuffix)) {
    name.kind = BackupKind::Manual;
    rest.remove_suffix(kManualSuffix.size());
  } else if (rest.ends_with(kBeforeRestoreSuffix)) {
    name.kind = BackupKind::BeforeRestore;
    rest.remove_suffix(kBeforeRestoreSuffix.size());
  }

  // Declarators are initialized left to right, so each call reads on from where the one before
  // stopped.
  const auto y = take_digits(rest, 4), mo = take_digits(rest, 2), d = take_digits(rest, 2);
  if (!y || !mo || !d || !take(rest, "-")) return std::nullopt;
  const auto h = take_digits(rest, 2), mi = take_digits(rest, 2), s = take_digits(rest, 2);
  if (!h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
  // Without this check the conversion to local_days would carry 30 February 2026 over to 2 March,
  // and two names would mean one time.
  if (!date.ok()) return std::nullopt;
  name.time = local_days{date} + hours{*h} + minutes{*mi} + seconds{*s};

  if (take(rest, "-")) {
    // A sequence is 2 or more, without leading zeros, so that a name has
    // one spelling.
    if (rest.empty() || rest.size() > 6 || rest.front() == '0') return std::nullopt;
    const auto sequence = take_digits(rest, rest.size());
    if (!sequence || *sequence < 2) return std::nullopt;
    name.sequence = *sequence;
  }
  if (!rest.empty()) return std::nullopt;
  return name;
}

std::vector<std::size_t> backups_to_prune(std::span<const LocalSeconds> automatic, LocalSeconds now) {
  const auto today = floor<days>(now);
  std::map<int, std::size_t> newest;  // slot -> index of its newest backup
  std::vector<bool> keep(automatic.size(), false);
  for (std::size_t i = 0; i < automatic.size(); ++i) {
    // Skipping later times also means slot_of never sees a negative age.
    if (automatic[i] > now) {
      keep[i] = true;
      continue;
    }
    const int slot = slot_of(floor<days>(automatic[i]), today);
    if (slot < 0) continue;
    auto [held, fresh] = newest.try_emplace(slot, i);
    // With >=, the later index wins when two times are equal.
    if (!fresh && automatic[i] >= automatic[held->second]) held->second = i;
  }
  for (const auto& [slot, index] : newest) keep[index] = true;

  std::vector<std::size_t> prune;
  for (std::size_t i = 0; i < automatic.size(); ++i) {
    if (!keep[i]) prune.push_back(i);
  }
  return prune;
}

bool automatic_backup_due(std::span<const LocalSeconds> automatic, LocalSeconds now) {
  const auto today = floor<days>(now);
  for (const LocalSeconds time : automatic) {
    // A backup from later today counts as today's, but one dated tomorrow does not hold back a new
    // one.
    if (floor<days>(time) == today) return false;
  }
  return true;
}

}  // namespace gavelry::domain
