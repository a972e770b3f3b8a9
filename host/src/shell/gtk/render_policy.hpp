#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gavelry::shell::gtk {

// The GTK renderer to ask for, or nothing to leave the choice to GTK: a
// renderer the user named (GSK_RENDERER) holds, and so does GTK's own GL
// renderer where a GPU can run it. Without one, GL is Mesa's software
// rasteriser: the page arrives as pixels in memory either way, and drawing
// the window through software GL only costs start-up time (setting up GL
// and its renderer before the first frame) and memory.
std::optional<std::string> window_renderer(std::optional<std::string_view> user_choice, bool has_gpu);

// Whether the machine has a GPU that GL can use: a DRM device, or the
// proprietary NVIDIA driver's control device.
bool has_gpu_device();

// Sets GSK_RENDERER to window_renderer()'s choice. Call before GTK starts and
// before any other thread does (it changes the environment).
void draw_the_window_without_software_gl();

}  // namespace gavelry::shell::gtk
