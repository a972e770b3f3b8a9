/*
 * Drives the page with real X input that is aimed by measurements taken inside the page. The
 * constructor installs a helper object there as `journey` and works out where the page's (0, 0)
 * lies on the screen; later methods ask the helpers for an element's box, add that origin and hand
 * the sum to xdotool. Waiting for the page happens in the page itself, and a null answer at the
 * time limit becomes an exception or a false here. The window's geometry and the page's origin are
 * read once, so the window must not be moved or resized while a driver is in use. Console checks
 * read the child process's error output instead of asking the page.
 */
#include "page_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "child_process.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

// How long the page may take for anything: generous, for a slow machine.
// It stays below the probe client's limit for one answer.
constexpr int kPageLimitMs = 20000;
// Polled on this side by wait_for_console, so it is a duration and not a count of milliseconds to
// splice into JavaScript.
constexpr auto kConsoleLimit = 20s;
// How long the page must stand still to count as settled.
constexpr int kStillMs = 500;

constexpr int kRailOpenWidth = 300;
constexpr int kRailClosedWidth = 70;

// The page-side helpers; installed once and kept across client-side
// navigation (a reload would lose them, and every later step would say so).
// No line comments: the probe sends the body as one line.
constexpr const char* kHelpers = R"(
window.journey = {
  pointer: null,
  visible(el) {
    if (!el || !el.isConnected) return false;
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== 'hidden';
  },
  box(el) {
    const r = el.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height, cx: Math.round(r.x + r.width / 2), cy: Math.round(r.y + r.height / 2)};
  },
  tick(ms) { return new Promise(resolve => setTimeout(resolve, ms)); },
  frame() {
    return new Promise(resolve => {
      let done = false;
      requestAnimationFrame(() => { if (!done) { done = true; resolve(true); } });
      setTimeout(() => { if (!done) { done = true; resolve(false); } }, 1000);
    });
  },
  animating(el) {
    for (let e = el; e; e = e.parentElement) {
      if (e.getAnimations().some(a => a.playState === 'running' && a.effect && a.effect.getComputedTiming().endTime !== Infinity)) return true;
    }
    return false;
  },
  hit(el) {
    const r = el.getBoundingClientRect();
    const at = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
    return at !== null && (el === at || el.contains(at));
  },
  describe(el) {
    if (!el) return 'nothing';
    return el.tagName.toLowerCase() + (el.id ? '#' + el.id : '') + ' "' + (el.textContent || el.placeholder || '').trim().slice(0, 40) + '"';
  },
  async until(check, limit) {
    const end = performance.now() + limit;
    for (;;) {
      const value = check();
      if (value) return value;
      if (performance.now() > end) return null;
      await this.tick(40);
    }
  },
  named(selector, text) {
    return [...document.querySelectorAll(selector)].find(el => el.textContent.trim() === text && this.visible(el)) || null;
  },
  labelled(text) {
    const label = this.named('label', text);
    return label ? (label.control || document.getElementById(label.htmlFor)) : null;
  },
  byPlaceholder(text) {
    return [...document.querySelectorAll('input, textarea')].find(el => el.placeholder === text && this.visible(el)) || null;
  },
  heading() {
    const h = document.querySelector('main h1');
    return h ? h.textContent.trim() : null;
  },
  mainText() {
    const main = document.querySelector('main');
    return main ? main.innerText : '';
  },
  rail() {
    const main = document.querySelector('main');
    if (!main) return null;
    for (const nav of document.querySelectorAll('nav')) {
      let el = nav;
      while (el.parentElement && el.parentElement !== main.parentElement) el = el.parentElement;
      if (el.parentElement === main.parentElement && this.visible(el)) return el;
    }
    return null;
  },
  sidebarLink(label) {
    const rail = this.rail();
    return rail ? [...rail.querySelectorAll('a')].find(a => a.textContent.trim() === label) || null : null;
  },
  linkText(link) {
    return link ? [...link.querySelectorAll('*')].find(el => el.children.length === 0 && el.textContent.trim() === link.textContent.trim()) || null : null;
  },
  sidebar(label) {
    const rail = this.rail(), link = this.sidebarLink(label), text = this.linkText(link);
    if (!rail || !link || !text) return null;
    const shown = this.visible(text);
    return {rail: rail.getBoundingClientRect().width, link: this.box(link), labelShown: shown,
            labelOpacity: shown ? Number(getComputedStyle(text).opacity) : 0};
  },
  async steady(find, quiet, limit) {
    const end = performance.now() + limit;
    let last = null, since = performance.now(), frames = 0;
    while (performance.now() < end) {
      const el = find();
      const now = this.visible(el) && !this.animating(el) ? JSON.stringify(this.box(el)) : null;
      if (now === null || now !== last) { last = now; since = performance.now(); frames = 0; }
      else if (performance.now() - since >= quiet && frames >= 10) return JSON.parse(now);
      if (await this.frame()) ++frames;
    }
    return null;
  },
  signature() {
    return [...document.body.querySelectorAll('*')]
      .filter(el => !el.getAnimations().some(a => a.effect && a.effect.getComputedTiming().endTime === Infinity))
      .map(el => {
        const r = el.getBoundingClientRect(), s = getComputedStyle(el);
        return [Math.round(r.x), Math.round(r.y), Math.round(r.width), Math.round(r.height), s.opacity, s.transform, s.display].join();
      }).join('|');
  },
  async settled(quiet, limit) {
    const end = performance.now() + limit;
    let last = this.signature(), since = performance.now(), frames = 0;
    while (performance.now() < end) {
      if (await this.frame()) ++frames;
      const now = this.signature();
      if (now !== last) { last = now; since = performance.now(); frames = 0; }
      else if (performance.now() - since >= quiet && frames >= 10) return true;
    }
    return false;
  },
};
addEventListener('mousemove', event => { journey.pointer = {x: Math.round(event.clientX), y: Math.round(event.clientY)}; }, true);
return true;
)";

// The offset just past the last newline, so that a mark never falls inside a half-written line:
// "one\ntw" gives 4, and the line begun with "tw" is later read whole. Output with no newline yet
// gives 0.
std::size_t end_of_last_line(const std::string& output) {
  const auto newline = output.rfind('\n');
  return newline == std::string::npos ? 0 : newline + 1;
}

}  // namespace

// The order matters: the helpers come first because every wait calls them, and window_ must be
// filled before move_pointer_away can tell what lies outside the window.
PageDriver::PageDriver(ProbeClient& app, Input input) : app_(app), input_(input) {
  if (!app_.js(kHelpers).boolean()) throw std::runtime_error("the page helpers did not install");
  activate(app_.xid());
  const auto window = window_geometry(app_.xid());
  if (!window) throw std::runtime_error("the window has no geometry");
  window_ = *window;
  // Wherever the display put the pointer, it must not hover the page: the
  // rail would open and cards tilt under it.
  if (input_ == Input::Keys) {
    // page_x_ and page_y_ stay 0 on this path, which is why require_pointer turns away the methods
    // that would add them to a position.
    move_pointer_away();
    return;
  }
  // Where the page sits inside the window (below the menu bar) follows from
  // where a real pointer movement lands in it.
  move_pointer_away();
  // Forgets movements seen before this point, so that the wait below can only be met by the one
  // made next. The pointer was parked outside first, which makes that step a real movement into
  // the page.
  app_.js("journey.pointer = null; return true;");
  const int x = window_.x + window_.width / 2 + 41, y = window_.y + window_.height / 2 + 29;
  move_pointer(x, y);
  const Json seen = wait_for("journey.pointer", "the pointer's movement to reach the page");
  // The same point in screen and page coordinates gives the origin by subtraction. With the window
  // at (100, 50) and 1000 by 800 in size, the pointer goes to (641, 479); if the page reports
  // (541, 399), its origin is (100, 80), 30 pixels below the window's top. This takes one page
  // pixel to be one screen pixel.
  page_x_ = x - static_cast<int>(seen["x"].integer());
  page_y_ = y - static_cast<int>(seen["y"].integer());
  // A wrong origin would shift every later click, so it stops the test here and not at some
  // puzzling step further on.
  if (page_x_ < window_.x || page_y_ < window_.y || page_x_ >= window_.x + window_.width ||
      page_y_ >= window_.y + window_.height) {
    throw std::runtime_error("the page's origin lies outside the window");
  }
  move_pointer_away();  // a pointer left over the page would light and tilt what is under it
}

Json PageDriver::js(const std::string& body) { return app_.js(body); }

// The expression is wrapped in a function and evaluated again about every 40 ms, so it must be a
// single expression, not statements. Falsy values such as 0, false or '' keep the wait going.
Json PageDriver::until(const std::string& expression) {
  return app_.js("return await journey.until(() => (" + expression + "), " + std::to_string(kPageLimitMs) + ");");
}

bool PageDriver::eventually(const std::string& expression) { return !until(expression).is_null(); }

Json PageDriver::wait_for(const std::string& expression, const std::string& what) {
  const Json value = until(expression);
  if (value.is_null()) throw std::runtime_error("timed out waiting for " + what);
  return value;
}

// A logic_error marks a mistake in the test itself; a page that fails to do something gives a
// runtime_error.
void PageDriver::require_pointer(const char* what) const {
  if (input_ == Input::Keys) throw std::logic_error(std::string(what) + " uses the pointer, and this driver has keys only");
}

// --sync makes xdotool return only after the pointer has moved, so a click sent next lands at the
// new place.
void PageDriver::move_pointer(int x, int y) {
  xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

// Tries the strip left of the window, then right, then below, and takes the middle of the first
// that is at least 8 pixels wide. A window at x = 100 puts the pointer at x = 50; one from 0 to
// 1000 on a screen 1200 wide puts it at 1100.
void PageDriver::move_pointer_away() {
  const Geometry screen = screen_geometry();
  if (window_.x >= 8) return move_pointer(window_.x / 2, window_.y + window_.height / 2);
  if (screen.width - (window_.x + window_.width) >= 8) {
    return move_pointer((window_.x + window_.width + screen.width) / 2, window_.y + window_.height / 2);
  }
  if (screen.height - (window_.y + window_.height) >= 8) {
    return move_pointer(window_.x + window_.width / 2, (window_.y + window_.height + screen.height) / 2);
  }
  throw std::runtime_error("the window covers the screen: nowhere to put the pointer");
}

void PageDriver::choose_in_sidebar(const std::string& label, const std::string& path) {
  require_pointer("choose_in_sidebar");
  // Kept as source text, not as a result, because it is evaluated afresh in each of the waits
  // below, closed, open and closed again.
  const std::string sidebar = "journey.sidebar(" + quoted(label) + ")";
  // The rail narrows once on first display: aim at it when it stands still.
  const Json rail_box = js("return await journey.steady(() => journey.rail(), 300, " + std::to_string(kPageLimitMs) + ");");
  if (rail_box.is_null()) throw std::runtime_error("the sidebar did not show or kept moving");
  const Json closed = wait_for(sidebar, "the sidebar link " + label);
  // Onto the rail, level with the link, and wait for it to open fully.
  move_pointer(page_x_ + static_cast<int>(rail_box["cx"].integer()), page_y_ + static_cast<int>(closed["link"]["cy"].integer()));
  // The trailing `&& s` makes the wait return the measurements and not just true. Full opacity is
  // asked for as well as width, since the label may still be fading in when the rail has its size.
  const Json open = wait_for("(s => s && s.rail >= " + std::to_string(kRailOpenWidth) +
                                 " - 0.5 && s.labelShown && s.labelOpacity === 1 && s)(" + sidebar + ")",
                             "the sidebar to open with the label " + label + " shown");
  // The link is measured again in the open rail: its box from the closed state was only good for
  // choosing the height at which to enter.
  const Json link = open["link"];
  move_pointer(page_x_ + static_cast<int>(link["cx"].integer()), page_y_ + static_cast<int>(link["cy"].integer()));
  xdotool({"click", "1"});
  wait_for("location.pathname === " + quoted(path), "the location " + path + " after clicking " + label);
  move_pointer_away();
  // Leaves the rail closed, the state in which the next call expects to find it.
  wait_for("(s => s && s.rail <= " + std::to_string(kRailClosedWidth) + " + 0.5 && !s.labelShown)(" + sidebar + ")",
           "the sidebar to close once the pointer left it");
}

// The element must keep its box for 300 ms and at least ten drawn frames, with no finite animation
// running on it or its ancestors. The result holds only until something moves the element.
std::pair<int, int> PageDriver::screen_centre(const std::string& element, const std::string& what) {
  require_pointer("screen_centre");
  const Json box = app_.js("return await journey.steady(() => (" + element + "), 300, " +
                           std::to_string(kPageLimitMs) + ");");
  if (box.is_null()) throw std::runtime_error("timed out waiting for " + what + " to show and stand still");
  // Evaluates `element` a second time, so the expression must find the same element again. Null
  // means the centre belongs to it or a descendant; otherwise the answer describes what lies on
  // top, for the error text.
  const Json covered = app_.js("const el = (" + element + "); return journey.hit(el) ? null : " +
                               "journey.describe(document.elementFromPoint(" + std::to_string(box["cx"].integer()) + ", " +
                               std::to_string(box["cy"].integer()) + "));");
  if (!covered.is_null()) throw std::runtime_error(what + " is covered by " + covered.str());
  return {page_x_ + static_cast<int>(box["cx"].integer()), page_y_ + static_cast<int>(box["cy"].integer())};
}

// The pointer stays where it clicked, so hover effects last until the caller moves it away.
void PageDriver::click(const std::string& element, const std::string& what) {
  const auto [x, y] = screen_centre(element, what);
  move_pointer(x, y);
  xdotool({"click", "1"});
}

void PageDriver::type(const std::string& text) { xdotool({"type", "--delay", "40", text}); }

// `keys` uses xdotool's key names, joined by a plus as in ctrl+a. --clearmodifiers lifts modifiers
// held at that moment, so they do not mix into the combination.
void PageDriver::press(const std::string& keys) { xdotool({"key", "--clearmodifiers", keys}); }

// Compares position, size, opacity, transform and display of the elements in the body from frame
// to frame. Elements with an endless animation, such as a spinner, are left out, or the page would
// never count as settled.
void PageDriver::wait_until_still() {
  const Json still = app_.js("return await journey.settled(" + std::to_string(kStillMs) + ", " +
                             std::to_string(kPageLimitMs) + ");");
  if (!still.boolean()) throw std::runtime_error("the page kept moving");
}

std::string PageDriver::screenshot(const std::string& directory, const std::string& name) {
  // The window shows a change a few frames after the page makes it: once the
  // page has stood still for a while, the picture is of what it holds.
  wait_until_still();
  const std::string path = directory + "/" + name + ".png";
  const int colours = screenshot_colours(app_.xid(), path);
  // Zero has to be tested first: it means that no picture was made, and the next check would call
  // it blank.
  if (colours == 0) throw std::runtime_error("could not take the screenshot " + path);
  if (colours < 16) throw std::runtime_error("the screenshot " + path + " is blank");
  return path;
}

std::size_t PageDriver::console_mark() { return end_of_last_line(app_.process().error_output()); }

std::vector<ConsoleMessage> PageDriver::console_since(std::size_t mark) {
  const std::string& output = app_.process().error_output();
  // substr throws when its start lies past the end, so a mark that is too large is cut back and
  // gives no messages.
  return console_messages(std::string_view(output).substr(std::min(mark, output.size())));
}

// Each round reads everything since the mark again, so a message that came before the call is
// found too. The deadline is checked after the search, which gives the output one last look when
// time is up.
bool PageDriver::wait_for_console(const std::string& text, std::size_t mark) {
  const auto deadline = std::chrono::steady_clock::now() + kConsoleLimit;
  while (true) {
    for (const ConsoleMessage& message : console_since(mark)) {
      if (message.text.find(text) != std::string::npos) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // Either character would otherwise end the literal early or swallow its closing quote: it's
    // becomes 'it\'s'.
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

// An empty variable counts as unset. A chosen directory is returned as it is, without `prefix` and
// without being created here.
std::string screenshot_directory(const std::string& prefix) {
  if (const char* chosen = std::getenv("GAVELRY_SCREENSHOT_DIR"); chosen != nullptr && *chosen != '\0') {
    return chosen;
  }
  std::string pattern = testing::TempDir() + prefix + "-XXXXXX";
  // mkdtemp replaces the six X's in place, so they must end the string, and `pattern` holds the
  // new directory's real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a directory like " + pattern);
  return pattern;
}

std::string listing(const std::vector<ConsoleMessage>& messages) {
  std::ostringstream out;
  for (const ConsoleMessage& message : messages) out << "  [" << describe(message) << "] " << message.line << "\n";
  return messages.empty() ? "  (nothing)\n" : out.str();
}

}  // namespace gavelry::window_test
