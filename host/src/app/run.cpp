#include "app/run.hpp"

#include <exception>
#include <optional>
#include <string>

#include "app/context_thread.hpp"
#include "shell/fatal.hpp"

namespace gavelry::app {
namespace {

// The context, or why building it failed.
struct ContextOutcome {
  std::optional<context::AppContext> context;
  std::string error;
};

ContextOutcome build_context(const std::function<context::AppContext()>& make_context) {
  ContextOutcome outcome;
  const auto start_error = run_on_thread(kContextThreadName, kContextThreadStackSize, [&] {
    try {
      outcome.context.emplace(make_context());
    } catch (const std::exception& error) {
      outcome.error = error.what();
    } catch (...) {
      outcome.error = "an unknown error";
    }
  });
  if (start_error) shell::fatal("unable to create thread with 8MiB stack: " + start_error->text());
  return outcome;
}

}  // namespace

void run() { run(Startup{}); }

void run(const Startup& startup) {
  shell::Builder builder = shell::default_builder();
  builder.setup = startup.setup;
  ContextOutcome outcome = build_context(startup.make_context);
  if (!outcome.context) {
    shell::fatal("building the application context failed: " + outcome.error + "\n" + kContextFailedLine);
  }
  const shell::BuildError error = shell::build_and_run(std::move(builder), std::move(*outcome.context));
  shell::fatal("error while running the application: " + error.message);
}

}  // namespace gavelry::app
