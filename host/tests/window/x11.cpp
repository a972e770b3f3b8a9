/*
 * Looks at and drives X windows by running command-line tools and parsing the text they print.
 * Queries go through xwininfo and xprop, input and resizing through xdotool, and screenshots
 * through ImageMagick. Most queries report failure as an empty or zero result, while the general
 * xdotool call throws. The actions do not confirm their effect, so callers have to wait or query
 * again.
 */
#include "x11.hpp"

#include <regex>
#include <stdexcept>
#include <sstream>
#include <thread>

#include "child_process.hpp"

namespace gavelry::window_test {
namespace {

std::string hex(unsigned long xid) {
  std::ostringstream out;
  out << "0x" << std::hex << xid;
  return out.str();
}

// Returns the number after the first "label:", for example 1280 from "Width: 1280". A minus sign
// is accepted because a window can lie partly off screen. The label enters the pattern unescaped.
std::optional<int> field(const std::string& text, const std::string& label) {
  const std::regex pattern(label + R"(:\s*(-?\d+))");
  std::smatch match;
  if (!std::regex_search(text, match, pattern)) return std::nullopt;
  return std::stoi(match[1]);
}

// xdotool matches names as extended regular expressions.
std::string regex_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Without this the bar in "Gavelry | Vantory" would split the pattern into two alternatives.
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::optional<Geometry> window_geometry(unsigned long xid) {
  int status = 0;
  const std::string info = run_command({"xwininfo", "-id", hex(xid)}, &status);
  if (status != 0) return std::nullopt;
  const auto x = field(info, "Absolute upper-left X"), y = field(info, "Absolute upper-left Y");
  const auto w = field(info, "Width"), h = field(info, "Height");
  if (!x || !y || !w || !h) return std::nullopt;
  return Geometry{*x, *y, *w, *h};
}

Geometry screen_geometry() {
  const std::string info = run_command({"xwininfo", "-root"});
  // An unreadable size becomes 0 rather than an error.
  return Geometry{0, 0, field(info, "Width").value_or(0), field(info, "Height").value_or(0)};
}

std::optional<std::pair<int, int>> minimum_size_hint(unsigned long xid) {
  const std::string hints = run_command({"xprop", "-id", hex(xid), "WM_NORMAL_HINTS"});
  std::smatch match;
  if (!std::regex_search(hints, match, std::regex(R"(minimum size: (\d+) by (\d+))"))) return std::nullopt;
  return std::make_pair(std::stoi(match[1]), std::stoi(match[2]));
}

std::string window_title(unsigned long xid) {
  const std::string name = run_command({"xprop", "-id", hex(xid), "-notype", "_NET_WM_NAME"});
  // Taking the first and last quote keeps quotes inside the title; the check below covers output
  // with fewer than two.
  const auto open = name.find('"'), close = name.rfind('"');
  if (open == std::string::npos || close <= open) return {};
  return name.substr(open + 1, close - open - 1);
}

std::vector<std::uint32_t> window_icon(unsigned long xid) {
  // An explicit format makes xprop print the numbers rather than a picture.
  const std::string text = run_command({"xprop", "-id", hex(xid), "-f", "_NET_WM_ICON", "32c", "=$0+\n", "_NET_WM_ICON"});
  std::vector<std::uint32_t> values;
  const auto equals = text.find('=');
  if (equals == std::string::npos) return values;
  std::istringstream in(text.substr(equals + 1));
  std::string item;
  while (std::getline(in, item, ',')) {
    try {
      values.push_back(static_cast<std::uint32_t>(std::stoul(item)));
    } catch (...) {
      // One unreadable number discards the whole icon, so callers never see a shortened one.
      return {};
    }
  }
  return values;
}

void activate(unsigned long xid) { run_command({"xdotool", "windowactivate", "--sync", std::to_string(xid)}); }

void press_keys(const std::string& keys) {
  run_command({"xdotool", "key", "--clearmodifiers", keys});
  // Gives the application time to handle the keys before the caller looks at the result.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void request_size(unsigned long xid, int width, int height) {
  run_command({"xdotool", "windowsize", std::to_string(xid), std::to_string(width), std::to_string(height)});
}

std::optional<unsigned long> wait_for_window(const std::string& title, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // The anchors demand the whole title, so a window that merely contains it does not match.
    const std::string ids = run_command({"xdotool", "search", "--onlyvisible", "--name", "^" + regex_escaped(title) + "$"}, &status);
    // stoul stops at the first line break, so the first of several matches is returned.
    if (status == 0 && !ids.empty()) return std::stoul(ids);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

int screenshot_colours(unsigned long xid, const std::string& png_path) {
  int status = 0;
  run_command({"import", "-window", hex(xid), png_path}, &status);
  if (status != 0) return 0;
  // %k prints the number of distinct colours in the image.
  const std::string colours = run_command({"convert", png_path, "-format", "%k", "info:"}, &status);
  if (status != 0) return 0;
  try {
    return std::stoi(colours);
  } catch (...) {
    return 0;
  }
}

void xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  int status = 0;
  const std::string output = run_command(command, &status);
  // The arguments must not be empty, since front() names the failed subcommand.
  if (status != 0) throw std::runtime_error("xdotool " + arguments.front() + " failed: " + output);
}

}  // namespace gavelry::window_test
