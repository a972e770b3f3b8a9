// gavelry-server: Gavelry's web document over HTTP on the loopback address.
// Prints its URL on one line, then serves until interrupted.

#include <csignal>
#include <iostream>
#include <vector>

#include "context/app_context.hpp"
#include "serve/app_handler.hpp"
#include "server/loopback_server.hpp"
#include "server/server_args.hpp"

int main(int argc, char** argv) {
  using namespace gavelry;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto parsed = server::parse_server_args(args);
  if (const auto* error = std::get_if<server::ArgsError>(&parsed)) {
    std::cerr << "gavelry-server: " << error->message << '\n';
    return 2;
  }
  const auto& options = std::get<server::ServerArgs>(parsed);
  if (options.help) {
    std::cout << server::kUsage;
    return 0;
  }

  // Block the stop signals before the server starts its threads, so that only
  // this thread receives them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    const context::AppContext context = context::make_app_context();
    server::LoopbackServer http(serve::make_app_origin_handler(context), options.port);
    std::cout << http.url() << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
  } catch (const std::exception& error) {
    std::cerr << "gavelry-server: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
