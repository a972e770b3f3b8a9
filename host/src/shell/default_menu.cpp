/*
 * Builds the menu bar as plain data: small helpers make the entries and default_menu_bar arranges
 * them in menus. The application's name becomes the first menu's title and part of its About, Hide
 * and Quit labels. An entry carries a role and no callback, so what it does is up to the code that
 * reads the roles.
 */
#include "shell/default_menu.hpp"

namespace gavelry::shell {
namespace {

MenuItem item(MenuRole role, std::string label, std::optional<Shortcut> shortcut = std::nullopt) {
  return MenuItem{role, std::move(label), shortcut};
}

MenuItem separator() { return MenuItem{}; }

// The defaults cover the common case; primary('z', true) adds shift for Redo and primary('h',
// false, true) adds alt for Hide Others.
Shortcut primary(char key, bool shift = false, bool alt = false) {
  Shortcut shortcut;
  shortcut.key = key;
  shortcut.primary = true;
  shortcut.shift = shift;
  shortcut.alt = alt;
  return shortcut;
}

}  // namespace

std::vector<Menu> default_menu_bar(std::string_view app_name) {
  // Copied to a std::string so that the labels can be joined with +.
  const std::string name(app_name);

  // Set field by field because primary() would turn on the primary modifier, while this shortcut
  // asks for control and meta with f.
  Shortcut full_screen;
  full_screen.key = 'f';
  full_screen.control = true;
  full_screen.meta = true;

  return {
      Menu{name,
           MenuKind::Application,
           {item(MenuRole::About, "About " + name), separator(), item(MenuRole::Services, "Services"), separator(),
            item(MenuRole::Hide, "Hide " + name, primary('h')),
            item(MenuRole::HideOthers, "Hide Others", primary('h', false, true)), separator(),
            item(MenuRole::Quit, "Quit " + name, primary('q'))}},
      Menu{"File", MenuKind::Plain, {item(MenuRole::CloseWindow, "C&lose Window", primary('w'))}},
      Menu{"Edit",
           MenuKind::Plain,
           {item(MenuRole::Undo, "Undo", primary('z')), item(MenuRole::Redo, "Redo", primary('z', true)), separator(),
            item(MenuRole::Cut, "Cu&t", primary('x')), item(MenuRole::Copy, "&Copy", primary('c')),
            item(MenuRole::Paste, "&Paste", primary('v')), item(MenuRole::SelectAll, "Select &All", primary('a'))}},
      Menu{"View", MenuKind::Plain, {item(MenuRole::ToggleFullScreen, "Toggle Full Screen", full_screen)}},
      Menu{"Window",
           MenuKind::Window,
           {item(MenuRole::Minimize, "&Minimize", primary('m')), item(MenuRole::Zoom, "Zoom"), separator(),
            item(MenuRole::CloseWindow, "C&lose Window", primary('w'))}},
      Menu{"Help", MenuKind::Help, {}},
  };
}

}  // namespace gavelry::shell
