#pragma once
// What the X server and the window manager say about a window, and real input
// to it, through the standard X utilities (xdotool, xprop, xwininfo, import).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gavelry::window_test {

struct Geometry {
  int x = 0;  // absolute position of the client area
  int y = 0;
  int width = 0;
  int height = 0;
};

std::optional<Geometry> window_geometry(unsigned long xid);
Geometry screen_geometry();

// The WM_NORMAL_HINTS minimum size, if the window sets one.
std::optional<std::pair<int, int>> minimum_size_hint(unsigned long xid);

// _NET_WM_NAME as UTF-8 text.
std::string window_title(unsigned long xid);

// _NET_WM_ICON as its cardinals: width, height, then ARGB pixels, repeated.
std::vector<std::uint32_t> window_icon(unsigned long xid);

// Activates the window and waits for it to have the focus.
void activate(unsigned long xid);
// Real key presses, e.g. "ctrl+v", to the focused window.
void press_keys(const std::string& keys);
// Asks for a new size as a client would.
void request_size(unsigned long xid, int width, int height);

// Waits up to `seconds` for a visible window with exactly this title.
std::optional<unsigned long> wait_for_window(const std::string& title, int seconds);

// Screenshot of the window into a PNG file; returns the number of distinct
// colours in it (0 when the capture failed).
int screenshot_colours(unsigned long xid, const std::string& png_path);

// Runs `xdotool ARGUMENTS...`: real pointer and key input on the display.
// Throws, naming the command, when it fails.
void xdotool(const std::vector<std::string>& arguments);

}  // namespace gavelry::window_test
