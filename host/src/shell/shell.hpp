#pragma once
// The desktop web-view shell as the composition root sees it: a description
// of the application to open and one call that opens it and runs its event
// loop. Everything platform-specific (windows, the web view, menus) lives in
// the backend that implements this header; the backend also defines App.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "shell/answer_request.hpp"
#include "shell/menu.hpp"
#include "shell/window_description.hpp"

namespace gavelry::shell {

struct Image {
  std::span<const std::uint8_t> rgba;  // 8-bit RGBA, row by row; must outlive the application
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Everything the shell is told of the application it opens.
struct AppDescription {
  std::string identifier;  // reverse-DNS application identifier
  std::string name;        // shown by the system and the About dialog
  std::string version;     // shown by the About dialog
  std::string scheme;      // the app scheme ("gavelry")
  std::string origin;      // where pages load from ("gavelry://localhost")
  std::vector<WindowDescription> windows;
  std::vector<Menu> menu_bar;
  Image window_icon;
  bool prefer_dark = false;  // the native parts (menu bar, title bar) follow a dark page
  AnswerRequest answer;      // answers every request under the app scheme
  // Runs once the application is up, just before its windows show; it may
  // end the process (what the windows show cannot be had).
  std::function<void()> before_show;
};

// The application, handed to the setup step once the display is open and
// before any window is created or loads anything. Defined by the backend.
class App;

using SetupStep = std::function<Result<void>(App&)>;

// Sets the platform's process-wide policies (how freed memory goes back to
// the system, how the window is drawn). Call first, before any other thread
// starts.
void prepare_process();

// Builds the application and runs its event loop on the calling thread until
// the application exits. Fails before anything is shown when the description
// cannot be made an application. Later failures end the process at once with
// status 101 and "Failed to setup app: <message>": no display, a failed setup
// step, or a window that cannot be created. The windows' pages start loading
// before the application registers with the session; the windows show once
// it has.
Result<void> run(AppDescription description, SetupStep setup);

}  // namespace gavelry::shell
