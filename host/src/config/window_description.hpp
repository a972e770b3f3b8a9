#pragma once
// One window as the build configures it.

#include <optional>
#include <string>

namespace gavelry::config {

struct WindowDescription {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";  // an app page, loaded at the bare app origin
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool visible = true;
  bool focus = true;
  bool decorations = true;
  bool zoom_hotkeys = false;
  bool devtools = false;
};

}  // namespace gavelry::config
