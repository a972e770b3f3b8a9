/*
 * Pins the calendar rules for backups with tables of cases: how a file name is written and read
 * back, which backups are pruned, and when an automatic one is due. Cases spell moments as backup
 * names do, and at() turns that text into local time, so days split at local midnight. No clock is
 * read; a case that needs the present carries its own now. Pruning answers with indices into the
 * list it was given, which the test maps back to texts so that a failure can be read.
 */
#include "domain/backup_policy.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace gavelry::domain {
namespace {

using namespace std::chrono;

// "YYYYMMDD-HHMMSS", as in a backup's name.
LocalSeconds at(const std::string& text) {
  // The widths cut the digits that have no separator between them: "20261215-223000" gives 2026,
  // 12, 15, 22, 30 and 0.
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(text.c_str(), "%4d%2d%2d-%2d%2d%2d", &y, &mo, &d, &h, &mi, &s) != 6) {
    throw std::invalid_argument("bad time " + text);
  }
  // The variable is itself called day, and its name is already in scope inside its own
  // initializer, so the chrono type has to be written with its full path.
  const year_month_day day{year{y}, month{static_cast<unsigned>(mo)}, ::std::chrono::day{static_cast<unsigned>(d)}};
  // year_month_day holds 30 February without complaint, and local_days would then count on to 2
  // March. Checking ok() first makes a mistyped case throw instead.
  if (!day.ok()) throw std::invalid_argument("bad day " + text);
  return local_days{day} + hours{h} + minutes{mi} + seconds{s};
}

// ---- names ----------------------------------------------------------------------

struct NameCase {
  // Becomes the end of the test's name through the lambda below the table, so it may hold only
  // letters, digits and underscores and must be unique in the table.
  std::string name;
  std::string stem;
  // The time, the number within that second, and the kind. Number 1 is left out of the file name;
  // 2 and up follow the time and come before the kind, as in "-12-manual".
  BackupName parts;
  std::string file_name;
};

class BackupFileNames : public ::testing::TestWithParam<NameCase> {};

// One row checks both directions, so the writer and the reader cannot drift apart without a
// failure here.
TEST_P(BackupFileNames, AreWrittenAndReadBack) {
  const NameCase& c = GetParam();
  EXPECT_EQ(backup_file_name(c.stem, c.parts), c.file_name);
  const std::optional<BackupName> parsed = parse_backup_file_name(c.stem, c.file_name);
  // Must stop the test here, because the next line dereferences the optional.
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, c.parts);
}

// The stem is handed to the parser rather than worked out from the name, which is how
// "shop-2026-b" can hold dashes and digits of its own without being taken for part of the time.
INSTANTIATE_TEST_SUITE_P(
    Table, BackupFileNames,
    ::testing::Values(
        NameCase{"automatic", "gavelry", {at("20261215-223000"), 1, BackupKind::Automatic},
                 "gavelry-20261215-223000.db"},
        NameCase{"manual", "gavelry", {at("20261215-223000"), 1, BackupKind::Manual},
                 "gavelry-20261215-223000-manual.db"},
        NameCase{"before_restore", "gavelry", {at("20270101-000000"), 1, BackupKind::BeforeRestore},
                 "gavelry-20270101-000000-before-restore.db"},
        NameCase{"second_in_one_second", "gavelry", {at("20261215-235959"), 2, BackupKind::Automatic},
                 "gavelry-20261215-235959-2.db"},
        NameCase{"twelfth_manual_in_one_second", "gavelry", {at("20261215-090807"), 12, BackupKind::Manual},
                 "gavelry-20261215-090807-12-manual.db"},
        NameCase{"stem_with_dashes_and_digits", "shop-2026-b", {at("20261215-010203"), 1, BackupKind::Automatic},
                 "shop-2026-b-20261215-010203.db"}),
    [](const auto& info) { return info.param.name; });

// Near misses, each wrong in one respect: month 13, 30 February, hour 24, minute or second 60, and
// digit groups one short. "-1" is refused since a first backup carries no number, "-02" for its
// leading zero, and "-manual-2" for its order. "+2026121" has the right length but a sign in place
// of a digit.
TEST(BackupFileName, OfAnyOtherFileIsNotABackup) {
  for (const char* file_name :
       {"gavelry.db", "notes.txt", "gavelry-20261215-223000.txt", "gavelry-20261215-223000.db.partial",
        ".gavelry-20261215-223000.db.partial", "other-20261215-223000.db", "gavelry-20261315-223000.db",
        "gavelry-20260230-223000.db", "gavelry-20261215-243000.db", "gavelry-20261215-226000.db",
        "gavelry-20261215-223060.db", "gavelry-2026121-223000.db", "gavelry-20261215-22300.db",
        "gavelry-20261215223000.db", "gavelry-20261215-223000-1.db", "gavelry-20261215-223000-02.db",
        "gavelry-20261215-223000-.db", "gavelry-20261215-223000-auto.db", "gavelry-20261215-223000-manual-2.db",
        "gavelry-20261215-223000-x-manual.db", "gavelry-old-20261215-223000.db", "gavelry20261215-223000.db",
        "gavelry-+2026121-223000.db", "gavelry-20261215-223000-2-2.db"}) {
    EXPECT_FALSE(parse_backup_file_name("gavelry", file_name).has_value()) << file_name;
  }
}

// ---- pruning ----------------------------------------------------------------------

struct PruneCase {
  std::string name;
  std::string now;
  // May be in any order; the rule goes by the times, not by position.
  std::vector<std::string> backups;
  // Listed in the order the texts have in backups, since the comparison is of whole vectors.
  std::vector<std::string> pruned;
};

class Pruning : public ::testing::TestWithParam<PruneCase> {};

// The newest backup of each of the last seven calendar days stays, then the newest of each of four
// seven-day spans before those. With now on 15 December the days are 9 to 15 December, the first
// span is 2 to 8 December, and the fourth ends its reach at 11 November, 34 days back.
TEST_P(Pruning, KeepsTheNewestOfEachDayAndWeek) {
  const PruneCase& c = GetParam();
  std::vector<LocalSeconds> times;
  for (const auto& text : c.backups) times.push_back(at(text));
  std::vector<std::string> pruned;
  for (std::size_t index : backups_to_prune(times, at(c.now))) pruned.push_back(c.backups.at(index));
  EXPECT_EQ(pruned, c.pruned);
}

// Every 09:00 from the 1st to the 15th of December.
std::vector<std::string> fifteen_days() {
  std::vector<std::string> out;
  // The zero keeps the day two digits wide, as at() needs: 9 gives "20261209-090000".
  for (int day = 1; day <= 15; ++day) out.push_back("202612" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-090000");
  return out;
}

// In the fifteen-day case 9 to 15 December fill the daily slots, the 8th is the newest of the
// first span and the 1st of the second, which leaves the 2nd to the 7th to prune. An empty slot is
// not passed on to an older backup, so 5 November goes even with few backups. A backup later than
// now is kept without taking a slot: 11:00 still counts as today's newest beside one at 13:00.
INSTANTIATE_TEST_SUITE_P(
    Table, Pruning,
    ::testing::Values(
        PruneCase{"nothing", "20261215-120000", {}, {}},
        PruneCase{"one_today", "20261215-120000", {"20261215-090000"}, {}},
        PruneCase{"several_a_day_keep_the_newest", "20261215-120000",
                  {"20261215-010000", "20261215-113000", "20261215-090000", "20261214-080000", "20261214-200000"},
                  {"20261215-010000", "20261215-090000", "20261214-080000"}},
        PruneCase{"midnight_splits_days", "20261215-120000", {"20261214-235959", "20261215-000000"}, {}},
        PruneCase{"fifteen_days_seven_daily_then_weekly", "20261215-120000", fifteen_days(),
                  {"20261202-090000", "20261203-090000", "20261204-090000", "20261205-090000", "20261206-090000",
                   "20261207-090000"}},
        // Six days ago is the last daily slot; seven days ago opens the first week.
        PruneCase{"daily_window_edge", "20261215-120000",
                  {"20261209-000000", "20261208-235959", "20261208-000000", "20261202-120000", "20261201-235959"},
                  {"20261208-000000", "20261202-120000"}},
        PruneCase{"fourth_week_kept_fifth_pruned", "20261215-120000",
                  {"20261111-000000", "20261110-235959", "20261018-120000"}, {"20261110-235959", "20261018-120000"}},
        PruneCase{"gaps_leave_slots_empty", "20261215-120000",
                  {"20261215-080000", "20261205-080000", "20261204-080000", "20261105-080000"},
                  {"20261204-080000", "20261105-080000"}},
        PruneCase{"future_backups_are_kept_and_do_not_count", "20261215-120000",
                  {"20261215-130000", "20261220-090000", "20261215-110000", "20261215-100000"}, {"20261215-100000"}},
        PruneCase{"across_the_new_year", "20270103-080000",
                  {"20261231-230000", "20261227-090000", "20261225-090000", "20261221-090000", "20261220-090000"},
                  {"20261225-090000", "20261221-090000"}},
        PruneCase{"leap_day", "20280301-000500", {"20280229-235900", "20280229-120000", "20280223-120000"},
                  {"20280229-120000"}}),
    [](const auto& info) { return info.param.name; });

TEST(PruningTies, OfTwoAtTheSameSecondTheLaterInTheListIsKept) {
  const std::vector<LocalSeconds> times = {at("20261215-090000"), at("20261215-090000")};
  // The braces make a list holding the one index 0, not an empty vector.
  EXPECT_EQ(backups_to_prune(times, at("20261215-120000")), std::vector<std::size_t>{0});
}

// ---- due --------------------------------------------------------------------------

struct DueCase {
  std::string name;
  std::string now;
  std::vector<std::string> backups;
  bool due;
};

class BackupDue : public ::testing::TestWithParam<DueCase> {};

// The test is the calendar day, not the age: a backup one second old is no help if midnight lies
// between, while one from 00:00:00 still counts at 23:59:59.
TEST_P(BackupDue, OnlyABackupOfTodayMakesItNotDue) {
  const DueCase& c = GetParam();
  std::vector<LocalSeconds> times;
  for (const auto& text : c.backups) times.push_back(at(text));
  EXPECT_EQ(automatic_backup_due(times, at(c.now)), c.due);
}

// A time later than now counts when it falls on the same day, so a clock set back does not bring a
// second backup. One dated tomorrow does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, BackupDue,
    ::testing::Values(DueCase{"no_backups", "20261215-120000", {}, true},
                      DueCase{"last_second_of_yesterday", "20261215-000000", {"20261214-235959"}, true},
                      DueCase{"first_second_of_today", "20261215-235959", {"20261214-120000", "20261215-000000"}, false},
                      DueCase{"only_a_future_day", "20261215-120000", {"20261216-080000"}, true},
                      DueCase{"later_today_by_a_clock_set_back", "20261215-120000", {"20261215-130000"}, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gavelry::domain
