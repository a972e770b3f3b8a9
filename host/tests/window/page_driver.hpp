#pragma once
// Drives the page in the real window as a user would: the pointer and the
// keyboard are real X input (xdotool); the page is only read, through the
// probe, to find where things are, to wait for them and to check the result.
// Elements are found by what a user sees: their text, label or placeholder.

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "console_messages.hpp"
#include "probe_client.hpp"
#include "x11.hpp"

namespace gavelry::window_test {

class PageDriver {
 public:
  enum class Input {
    PointerAndKeys,
    // Keys only: the pointer is parked off the window once and never comes
    // back; the methods that aim it at the page throw.
    Keys,
  };

  // Installs the page-side helpers, focuses the window and, unless `input`
  // is Keys, finds where the page sits on the screen by moving the pointer
  // over it.
  explicit PageDriver(ProbeClient& app, Input input = Input::PointerAndKeys);

  // Runs a JavaScript function body in the page (the helpers are `journey`).
  Json js(const std::string& body);

  // Whether `expression` becomes truthy in the page within the time limit.
  bool eventually(const std::string& expression);
  // Waits in the page until `expression` is truthy and returns its value;
  // throws, naming `what`, when it is not within the time limit.
  Json wait_for(const std::string& expression, const std::string& what);

  // Points at the sidebar, waits for it to open, clicks the link with this
  // label, waits for the location to become `path`, then moves the pointer off
  // the window and waits for the sidebar to close.
  void choose_in_sidebar(const std::string& label, const std::string& path);

  // Clicks the middle of the element that `element` (a JavaScript expression)
  // yields, once it stands still.
  void click(const std::string& element, const std::string& what);
  // Where on the screen that middle is, once the element stands still and
  // nothing covers it: for input that does not come through this driver.
  std::pair<int, int> screen_centre(const std::string& element, const std::string& what);
  // Moves the pointer outside the window.
  void move_pointer_away();

  // Real typing and key presses, to the focused element.
  void type(const std::string& text);
  void press(const std::string& keys);

  // Waits until nothing on the page moves or fades any more.
  void wait_until_still();

  // Waits until the page is still, then takes a picture of the window into
  // `directory`/`name`.png; returns its path.
  std::string screenshot(const std::string& directory, const std::string& name);

  // The console: a mark at the end of what has been written so far, the
  // messages written after a mark, and a wait for a text among them.
  std::size_t console_mark();
  std::vector<ConsoleMessage> console_since(std::size_t mark);
  bool wait_for_console(const std::string& text, std::size_t mark);

 private:
  Json until(const std::string& expression);  // the truthy value, or null at the time limit
  void move_pointer(int x, int y);
  void require_pointer(const char* what) const;

  ProbeClient& app_;
  Input input_;
  Geometry window_;
  int page_x_ = 0;  // where the page's (0, 0) is on the screen
  int page_y_ = 0;
};

// `text` as a JavaScript string literal.
std::string quoted(const std::string& text);

// Where a test keeps its screenshots: $GAVELRY_SCREENSHOT_DIR when set, else a
// new directory under the test's scratch directory.
std::string screenshot_directory(const std::string& prefix);

// The console messages in a form fit for a failure report, one a line.
std::string listing(const std::vector<ConsoleMessage>& messages);

}  // namespace gavelry::window_test
