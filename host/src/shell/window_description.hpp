#pragma once
// One window as the shell creates it: its label, start page, size, frame and
// how it is first shown.

#include <optional>
#include <string>

namespace gavelry::shell {

struct WindowDescription {
  std::string label = "main";
  bool create = true;              // false: described, checked, but not opened
  std::string url = "index.html";  // an app page, loaded at the bare app origin
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  bool resizable = true;
  bool closable = true;
  bool decorations = true;
  bool fullscreen = false;
  bool maximized = false;
  bool visible = true;
  bool focus = true;
  bool devtools = false;
};

}  // namespace gavelry::shell
