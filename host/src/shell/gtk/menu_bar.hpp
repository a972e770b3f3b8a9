#pragma once
// The default menu bar made the GTK way: a GMenu model on the application,
// application actions (about, hide, quit) and window actions (close, minimize,
// zoom, full screen and the editing commands that go to the page).

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/gtk/about_dialog.hpp"
#include "shell/menu.hpp"

namespace gavelry::shell::gtk {

// The detailed action an item triggers here ("app.quit", "win.paste"), or
// nothing for roles that have no counterpart on this platform.
std::optional<std::string> action_for(MenuRole role);

// The toolkit's accelerator text ("<Control><Shift>z"). The platform's command
// modifier and Control both become Control; Meta is dropped, as the macOS menu
// drops it too.
std::string accelerator(const Shortcut& shortcut);

// The label with "&" mnemonic markers turned into the toolkit's "_".
std::string mnemonic_label(const std::string& label);

// Whether the item's shortcut is shown only: the editing keys must reach the
// page's own text fields, so they are not bound as application accelerators.
bool shortcut_is_label_only(MenuRole role);

// Builds the model of the menus (a new reference).
GMenuModel* menu_bar_model(const std::vector<Menu>& menus);

// Sets the menu bar, the application actions (About shows `about`) and their
// accelerators.
void install_menu_bar(GtkApplication* application, const std::vector<Menu>& menus, const AboutInfo& about);

// Adds the window actions of the menu bar to a window holding `web_view`.
void add_window_actions(GtkApplicationWindow* window, WebKitWebView* web_view);

// The web view leaves Undo and Redo keys to its host. They are handled only
// after the page has seen them and left them alone, so a page that handles the
// keys itself keeps them.
void add_undo_keys(GtkApplicationWindow* window);

}  // namespace gavelry::shell::gtk
