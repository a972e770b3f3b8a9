#pragma once
// A menu bar described independently of any toolkit: menus, items with their
// standard role, label and shortcut. A backend turns it into its platform's
// menus and leaves out the roles its platform has no action for.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gavelry::shell {

enum class MenuRole {
  About,
  Services,
  Hide,
  HideOthers,
  Quit,
  CloseWindow,
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  SelectAll,
  ToggleFullScreen,
  Minimize,
  Zoom,
};

// A key with its modifiers. `primary` is the platform's command modifier
// (Command on macOS, Control elsewhere); `control` and `meta` are the physical
// Control and Meta keys.
struct Shortcut {
  char key = 0;  // lower-case letter
  bool primary = false;
  bool shift = false;
  bool alt = false;
  bool control = false;
  bool meta = false;
  bool operator==(const Shortcut&) const = default;
};

// An item with a role, or a separator when it has none. Labels may carry one
// "&" before the mnemonic letter.
struct MenuItem {
  std::optional<MenuRole> role;
  std::string label;
  std::optional<Shortcut> shortcut;

  bool separator() const { return !role.has_value(); }
};

enum class MenuKind { Application, Plain, Window, Help };

struct Menu {
  std::string title;
  MenuKind kind = MenuKind::Plain;
  std::vector<MenuItem> items;
};

// The label without its mnemonic marker ("Cu&t" -> "Cut").
std::string label_without_mnemonic(std::string_view label);

}  // namespace gavelry::shell
