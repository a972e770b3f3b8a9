/*
 * Parses the server's command line in two stages. The loop tries plain flags first, then a table
 * of options that take a text value, then --port, and rejects whatever is left. Only after it do
 * the checks across options run, so the order of the arguments does not affect them.
 */
#include "app/server_args.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace gavelry::app {
namespace {

// An option that takes a value, as "--name VALUE" or "--name=VALUE". Nothing
// when `args[i]` is another option; else the value (i moved past it), or
// InvalidArgument "<name> needs a value: <what>" when it is missing or empty.
Result<std::optional<std::string>> take_value(std::span<const std::string_view> args, std::size_t& i,
                                              std::string_view name, std::string_view what) {
  const std::string_view arg = args[i];
  const std::string missing = std::string(name) + " needs a value: " + std::string(what);
  std::string_view value;
  if (arg == name) {
    if (i + 1 == args.size()) return fail(ErrorKind::InvalidArgument, missing);
    // Moves the caller's index onto the value: for "--data x.db" at 0 and 1, i ends at 1 and the
    // caller's loop goes on at 2.
    value = args[++i];
  } else if (arg.starts_with(name) && arg.substr(name.size()).starts_with('=')) {
    // The "=" must follow the name directly, so "--database" is not taken for "--data".
    value = arg.substr(name.size() + 1);
  } else {
    // A success holding nothing, as distinct from an error: the caller tries the next option.
    return std::optional<std::string>();
  }
  if (value.empty()) return fail(ErrorKind::InvalidArgument, missing);
  return std::optional<std::string>(std::string(value));
}

}  // namespace

Result<ServerArgs> parse_server_args(std::span<const std::string_view> args) {
  ServerArgs parsed;
  struct Valued {
    std::string_view name;
    std::string_view what;
    std::string ServerArgs::*field;
  };
  // Each row ties an option to the member that receives its value, so another text option needs
  // only a row here and a field. A repeated option overwrites the earlier value.
  static constexpr std::array<Valued, 4> kValued = {{
      {"--data", "the path of the store file", &ServerArgs::data},
      {"--copy-from", "the path of an SQLite store", &ServerArgs::copy_from},
      {"--backup", "the path of the backup file to write", &ServerArgs::backup_to},
      {"--restore", "the path of the backup to restore", &ServerArgs::restore_from},
  }};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      continue;
    }
    if (arg == "--version") {
      parsed.version = true;
      continue;
    }
    if (arg == "--migrate-only") {
      parsed.migrate_only = true;
      continue;
    }
    bool taken = false;
    for (const Valued& option : kValued) {
      auto value = take_value(args, i, option.name, option.what);
      if (!value) return fail(std::move(value.error()));
      // The outer Result was checked above; this tests the optional inside it, which is empty when
      // the argument is not this option.
      if (*value) {
        parsed.*option.field = std::move(**value);
        taken = true;
        break;
      }
    }
    if (taken) continue;
    std::string_view value;
    if (arg == "--port") {
      if (i + 1 == args.size()) {
        return fail(ErrorKind::InvalidArgument, "--port needs a value: a port number from 0 to 65535");
      }
      value = args[++i];
    } else if (arg.starts_with("--port=")) {
      value = arg.substr(7);
    } else {
      return fail(ErrorKind::InvalidArgument,
                  "unknown argument '" + std::string(arg) +
                      "' (usage: gavelry-server [--port N] [--data STORE [--migrate-only | --copy-from FILE |"
                      " --backup OUT | --restore FROM]])");
    }
    // Wider than the port's 16 bits, so 70000 is parsed in full and then caught by the range check
    // instead of being cut down.
    unsigned port = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
    // The end pointer must reach the end of the text: "80x" stops at the "x" and is refused. A
    // sign or a leading space fails to parse, and a number too large for unsigned sets the error.
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || port > 65535) {
      return fail(ErrorKind::InvalidArgument,
                  "invalid port '" + std::string(value) + "': expected a number from 0 to 65535");
    }
    parsed.port = static_cast<std::uint16_t>(port);
  }

  // The actions that work on the store and exit: at most one, and only with --data.
  std::string chosen;
  // An empty string can stand for "not given" because take_value() refuses empty values. The pairs
  // are walked in this order, so "--backup b --migrate-only" is reported as "--migrate-only and
  // --backup".
  for (const auto& [given, name] : {std::pair{parsed.migrate_only, "--migrate-only"},
                                    std::pair{!parsed.copy_from.empty(), "--copy-from"},
                                    std::pair{!parsed.backup_to.empty(), "--backup"},
                                    std::pair{!parsed.restore_from.empty(), "--restore"}}) {
    if (!given) continue;
    if (!chosen.empty()) return fail(ErrorKind::InvalidArgument, chosen + " and " + name + " exclude each other");
    chosen = name;
  }
  // Checked after the loop, so --data may come after the action that needs it.
  if (!chosen.empty() && parsed.data.empty()) {
    return fail(ErrorKind::InvalidArgument, chosen + " needs --data: the store to work on");
  }
  return parsed;
}

}  // namespace gavelry::app
