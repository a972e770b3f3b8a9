/*
 * Picks GTK's renderer from the user's setting and the device nodes present, and passes it on
 * through the environment.
 */
#include "shell/gtk/render_policy.hpp"

#include <cstdlib>
#include <filesystem>

namespace gavelry::shell::gtk {

std::optional<std::string> window_renderer(std::optional<std::string_view> user_choice, bool has_gpu) {
  if (user_choice || has_gpu) return std::nullopt;
  return "cairo";
}

bool has_gpu_device() {
  std::error_code error;
  // With the error code, a missing directory gives an empty loop instead of a throw.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("renderD") || name.starts_with("card")) return true;
  }
  return std::filesystem::exists("/dev/nvidiactl", error);
}

void draw_the_window_without_software_gl() {
  // A variable that is set but empty still counts as the user's choice.
  const char* named = std::getenv("GSK_RENDERER");
  const auto choice =
      window_renderer(named != nullptr ? std::optional<std::string_view>(named) : std::nullopt, has_gpu_device());
  if (choice) setenv("GSK_RENDERER", choice->c_str(), 1);
}

}  // namespace gavelry::shell::gtk
