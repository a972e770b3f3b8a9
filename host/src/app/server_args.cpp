#include "app/server_args.hpp"

#include <charconv>
#include <string>

namespace gavelry::app {

Result<ServerArgs> parse_server_args(std::span<const std::string_view> args) {
  ServerArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::string_view value;
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      continue;
    }
    if (arg == "--data" || arg.starts_with("--data=")) {
      if (arg == "--data" && i + 1 == args.size()) {
        return fail(ErrorKind::InvalidArgument, "--data needs a value: the path of the store file");
      }
      parsed.data = std::string(arg == "--data" ? args[++i] : arg.substr(7));
      if (parsed.data.empty()) return fail(ErrorKind::InvalidArgument, "--data needs a value: the path of the store file");
      continue;
    }
    if (arg == "--port") {
      if (i + 1 == args.size()) {
        return fail(ErrorKind::InvalidArgument, "--port needs a value: a port number from 0 to 65535");
      }
      value = args[++i];
    } else if (arg.starts_with("--port=")) {
      value = arg.substr(7);
    } else {
      return fail(ErrorKind::InvalidArgument,
                  "unknown argument '" + std::string(arg) + "' (usage: gavelry-server [--port N] [--data PATH])");
    }
    unsigned port = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || port > 65535) {
      return fail(ErrorKind::InvalidArgument,
                  "invalid port '" + std::string(value) + "': expected a number from 0 to 65535");
    }
    parsed.port = static_cast<std::uint16_t>(port);
  }
  return parsed;
}

}  // namespace gavelry::app
