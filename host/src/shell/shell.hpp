#pragma once
// The desktop web-view shell as the start-up routine sees it: a builder, a
// setup step and one call that builds the application and runs its event
// loop. Everything platform-specific (windows, the web view, menus) lives in
// the backend that implements this header; the backend also defines App.

#include <functional>
#include <optional>
#include <string>

#include "context/app_context.hpp"

namespace gavelry::shell {

// The running application, handed to the setup step once the event loop is
// ready and before the first window is shown. Defined by the backend.
class App;

// Nothing on success, otherwise the error text.
using SetupResult = std::optional<std::string>;
using SetupStep = std::function<SetupResult(App&)>;

struct Builder {
  SetupStep setup;
};

// A builder with default settings: no commands, no URL schemes, no menus and no
// event handlers of the application's own, and a setup step that does nothing.
Builder default_builder();

// Why the application could not be built; nothing has been shown then.
struct BuildError {
  std::string message;
};

// Builds the application from the builder and the context. On failure returns
// the error before anything is shown. Otherwise runs the event loop on the
// calling thread, creates the configured windows and answers requests under
// the app origin; it never returns: the process ends with status 0 when the
// application exits, or with status 101 and "Failed to setup app: <error>" when
// setting up inside the event loop fails.
BuildError build_and_run(Builder builder, context::AppContext context);

}  // namespace gavelry::shell
