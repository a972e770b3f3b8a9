// gavelry-server's command line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/server_args.hpp"

namespace gavelry::app {
namespace {

// The span views the array behind the braced list, which lives until the end of the full
// expression in the caller, so it outlasts the parse.
Result<ServerArgs> parse(std::initializer_list<std::string_view> args) {
  return parse_server_args(std::span(args.begin(), args.size()));
}

TEST(ServerArgs, PortDefaultsTo3018AndAcceptsZeroToMax) {
  EXPECT_EQ(parse({}).value().port, 3018);
  // Zero counts as a port that was given, not as a missing one. 65535 is the top of the 16-bit
  // range; 65536 is among the refused arguments further down.
  EXPECT_EQ(parse({"--port", "0"}).value().port, 0);
  EXPECT_EQ(parse({"--port=65535"}).value().port, 65535);
  EXPECT_TRUE(parse({"--help"}).value().help);
}

TEST(ServerArgs, DataNamesTheStoreAndIsEmptyForTheDemo) {
  EXPECT_EQ(parse({}).value().data, "");
  // The value may be the next argument or follow an equals sign, and both spellings must fill the
  // field alike.
  EXPECT_EQ(parse({"--data", "/tmp/x.db", "--port", "0"}).value().data, "/tmp/x.db");
  EXPECT_EQ(parse({"--data=rel.db"}).value().data, "rel.db");
}

TEST(ServerArgs, MigrateOnlyAndCopyFromWorkOnTheStoreOfData) {
  const ServerArgs migrate = parse({"--data", "postgresql://db.lan/gavelry", "--migrate-only"}).value();
  EXPECT_TRUE(migrate.migrate_only);
  EXPECT_EQ(migrate.data, "postgresql://db.lan/gavelry");
  EXPECT_EQ(migrate.copy_from, "");

  // In --data=dbname=gavelry the first equals sign ends the option's name and the rest is the
  // value, so a conninfo with equals signs of its own comes through whole.
  const ServerArgs copy = parse({"--copy-from", "/home/a/gavelry.db", "--data=dbname=gavelry"}).value();
  EXPECT_EQ(copy.copy_from, "/home/a/gavelry.db");
  EXPECT_EQ(copy.data, "dbname=gavelry");
  EXPECT_FALSE(copy.migrate_only);
  EXPECT_EQ(parse({"--data", "x=y", "--copy-from=old.db"}).value().copy_from, "old.db");

  // Serving is the state in which none of the other modes is set, so a plain --data must leave the
  // flag false and the three paths empty.
  const ServerArgs serve = parse({"--data", "x.db"}).value();
  EXPECT_FALSE(serve.migrate_only);
  EXPECT_EQ(serve.copy_from, "");
  EXPECT_EQ(serve.backup_to, "");
  EXPECT_EQ(serve.restore_from, "");
}

TEST(ServerArgs, BackupAndRestoreWorkOnTheStoreOfData) {
  const struct {
    std::vector<std::string_view> args;
    std::string data, backup_to, restore_from;
  } cases[] = {
      {{"--data", "/x/gavelry.db", "--backup", "/y/friday.db"}, "/x/gavelry.db", "/y/friday.db", ""},
      {{"--backup=friday.db", "--data=gavelry.db"}, "gavelry.db", "friday.db", ""},
      {{"--data", "gavelry.db", "--restore", "backups/gavelry-20261215-223000.db"}, "gavelry.db", "",
       "backups/gavelry-20261215-223000.db"},
      {{"--restore=old.db", "--port", "0", "--data", "g.db"}, "g.db", "", "old.db"},
      // The option names a file, whatever its name looks like.
      {{"--data", "g.db", "--backup", "--restore"}, "g.db", "--restore", ""},
  };
  for (const auto& c : cases) {
    // Two rows put --backup or --restore before --data, so whether a store was named can be judged
    // only once the whole command line has been read.
    const ServerArgs parsed = parse_server_args(std::span<const std::string_view>(c.args)).value();
    EXPECT_EQ(parsed.data, c.data) << c.args.front();
    EXPECT_EQ(parsed.backup_to, c.backup_to) << c.args.front();
    EXPECT_EQ(parsed.restore_from, c.restore_from) << c.args.front();
    EXPECT_FALSE(parsed.migrate_only);
    EXPECT_EQ(parsed.copy_from, "");
  }
}

TEST(ServerArgs, BadArgumentsGiveAOneLineError) {
  // The first element spells out its type because a bare braced list has none to deduce; the lists
  // after it convert to that vector. No row is empty, which args.front() below relies on.
  for (auto args : {std::vector<std::string_view>{"--port"}, {"--port", "65536"}, {"--port", "-1"},
                    {"--port", "80x"}, {"--port", ""}, {"--prot", "1"}, {"extra"},
                    {"--data"}, {"--data="}, {"--migrate-only"}, {"--copy-from", "a.db"},
                    {"--data", "x=y", "--copy-from"}, {"--data", "x=y", "--copy-from="},
                    {"--data", "x=y", "--migrate-only", "--copy-from", "a.db"},
                    {"--backup", "out.db"}, {"--restore", "old.db"}, {"--data", "g.db", "--backup"},
                    {"--data", "g.db", "--backup="}, {"--data", "g.db", "--restore"}, {"--data", "g.db", "--restore="},
                    {"--data", "g.db", "--backup", "out.db", "--restore", "old.db"},
                    {"--data", "g.db", "--backup", "out.db", "--migrate-only"},
                    {"--data", "g.db", "--restore", "old.db", "--copy-from", "a.db"}, {"--backups", "out.db"},
                    {"--data", "g.db", "--restore-from=old.db"}}) {
    std::span<const std::string_view> view(args);
    const auto result = parse_server_args(view);
    // A fatal check, since there is no error to read when the parse has succeeded.
    ASSERT_FALSE(result.has_value()) << args.front();
    const std::string& message = result.error().message;
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

TEST(ServerArgs, ErrorsNameWhatIsWrong) {
  const struct {
    std::vector<std::string_view> args;
    std::string message;
  } cases[] = {
      {{"--backup", "out.db"}, "--backup needs --data: the store to work on"},
      {{"--restore=old.db"}, "--restore needs --data: the store to work on"},
      {{"--data", "g.db", "--backup"}, "--backup needs a value: the path of the backup file to write"},
      {{"--data", "g.db", "--restore="}, "--restore needs a value: the path of the backup to restore"},
      {{"--data", "g.db", "--backup", "a.db", "--restore", "b.db"}, "--backup and --restore exclude each other"},
      {{"--data", "g.db", "--migrate-only", "--backup", "a.db"}, "--migrate-only and --backup exclude each other"},
      {{"--data=x=y", "--copy-from", "a.db", "--restore", "b.db"}, "--copy-from and --restore exclude each other"},
  };
  for (const auto& c : cases) {
    const auto result = parse_server_args(std::span<const std::string_view>(c.args));
    ASSERT_FALSE(result.has_value()) << c.message;
    // The whole text is compared, so rewording a message breaks its row. Where two options exclude
    // each other, these rows expect them named in the order they were typed.
    EXPECT_EQ(result.error().message, c.message);
  }
}

}  // namespace
}  // namespace gavelry::app
