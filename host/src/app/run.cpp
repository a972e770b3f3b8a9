#include "app/run.hpp"

#include <cstdlib>
#include <string>

#include "app/app_handler.hpp"
#include "app/context_thread.hpp"
#include "app/shell_description.hpp"
#include "app/window_store_opening.hpp"
#include "log/log.hpp"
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
  shell::prepare_process();
  const config::AppContext context = build_context(startup.make_context);
  Result<shell::AppDescription> description = describe_for_shell(context);
  if (!description) shell::fatal("error while running the application: " + description.error().message);

  // Store mode: the store opens beside the shell's start-up and stays open,
  // and its workers run, until the window is gone.
  std::unique_ptr<WindowStoreOpening> store;
  if (!startup.data.empty()) {
    Result<serve::AppOriginHandler> handler = make_app_origin_handler(context);
    if (!handler) shell::fatal("error while running the application: " + handler.error().message);
    store = std::make_unique<WindowStoreOpening>(startup.data, std::move(*handler));
    description->answer = store->answer();
    description->before_show = [&store] {
      const Result<void> opened = store->wait();
      if (opened) return;
      // The journal keeps the log's line with the database's code; the
      // fatal line is what the user sees in a terminal.
      log::standard_error().write({.code = opened.error().code, .message = kStoreFailedPrefix + opened.error().message});
      shell::fatal(kStoreFailedPrefix + opened.error().message);
    };
  }

  const Result<void> ran = shell::run(std::move(*description), startup.setup);
  if (!ran) shell::fatal("error while running the application: " + ran.error().message);
  store.reset();  // lets requests already taken finish their writes
  std::exit(0);
}

}  // namespace gavelry::app
