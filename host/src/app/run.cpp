#include "app/run.hpp"

#include <cstdlib>
#include <string>

#include "app/context_thread.hpp"
#include "app/shell_description.hpp"
#include "shell/fatal.hpp"

namespace gavelry::app {
namespace {

config::AppContext build_context(const std::function<Result<config::AppContext>()>& make_context) {
  Result<config::AppContext> context;
  const Result<void> ran = run_on_thread(kContextThreadName, kContextThreadStackSize, [&] { context = make_context(); });
  if (!ran) shell::fatal("unable to create thread with 8MiB stack: " + ran.error().message);
  if (!context) {
    shell::fatal("building the application context failed: " + context.error().message + "\n" + kContextFailedLine);
  }
  return std::move(*context);
}

}  // namespace

void run() { run(Startup{}); }

void run(const Startup& startup) {
  const config::AppContext context = build_context(startup.make_context);
  Result<shell::AppDescription> description = describe_for_shell(context);
  if (!description) shell::fatal("error while running the application: " + description.error().message);
  const Result<void> ran = shell::run(std::move(*description), startup.setup);
  if (!ran) shell::fatal("error while running the application: " + ran.error().message);
  std::exit(0);
}

}  // namespace gavelry::app
