/*
 * Translates the menu descriptions into a GMenu model, accelerators and the actions behind them.
 * action_for ties these together: its "app." names must match the actions registered in
 * install_menu_bar and its "win." names those in add_window_actions, or the items stay disabled.
 * Application actions receive an AppActionData owned by the application. Window actions receive
 * their window and reach the page through the web view stored on it.
 */
#include "shell/gtk/menu_bar.hpp"

#include <array>
#include <utility>

#include "shell/gtk/about_dialog.hpp"
#include "shell/gtk/gobject_ptr.hpp"

namespace gavelry::shell::gtk {
namespace {

// The key must match the one in add_window_actions; without that call the result is null, and
// editing_command then does nothing.
WebKitWebView* web_view_of(gpointer window) {
  return WEBKIT_WEB_VIEW(g_object_get_data(G_OBJECT(window), "gavelry-web-view"));
}

// Editing goes to the focused element of the page, as the keys themselves do.
void editing_command(gpointer window, const char* command) {
  if (WebKitWebView* web_view = web_view_of(window)) webkit_web_view_execute_editing_command(web_view, command);
}

// This asks the window to close, so a close-request handler can still stop it.
void close_window(GSimpleAction*, GVariant*, gpointer window) { gtk_window_close(GTK_WINDOW(window)); }
void minimize(GSimpleAction*, GVariant*, gpointer window) { gtk_window_minimize(GTK_WINDOW(window)); }

// The state is read from the window each time, so changes made through the window manager are
// respected.
void zoom(GSimpleAction*, GVariant*, gpointer window) {
  if (gtk_window_is_maximized(GTK_WINDOW(window))) {
    gtk_window_unmaximize(GTK_WINDOW(window));
  } else {
    gtk_window_maximize(GTK_WINDOW(window));
  }
}

void toggle_full_screen(GSimpleAction*, GVariant*, gpointer window) {
  if (gtk_window_is_fullscreen(GTK_WINDOW(window))) {
    gtk_window_unfullscreen(GTK_WINDOW(window));
  } else {
    gtk_window_fullscreen(GTK_WINDOW(window));
  }
}

// The application pointer holds no reference: the application owns this struct, and a reference
// back would keep both alive for good.
struct AppActionData {
  GtkApplication* application;
  AboutInfo about;
};

void show_about(GSimpleAction*, GVariant*, gpointer data) {
  const auto* app = static_cast<const AppActionData*>(data);
  show_about_dialog(gtk_application_get_active_window(app->application), app->about);
}

// Minimizes the windows one by one. The list belongs to the application and must not be freed.
void hide(GSimpleAction*, GVariant*, gpointer data) {
  const auto* app = static_cast<const AppActionData*>(data);
  for (GList* window = gtk_application_get_windows(app->application); window != nullptr; window = window->next) {
    gtk_window_minimize(GTK_WINDOW(window->data));
  }
}

// Ends the main loop directly, so windows get no close request, unlike with "win.close".
void quit(GSimpleAction*, GVariant*, gpointer data) {
  g_application_quit(G_APPLICATION(static_cast<const AppActionData*>(data)->application));
}

// The role must have an action, because the optional is dereferenced unchecked; submenu tests this
// first. The caller owns the returned item.
GMenuItem* menu_item(const MenuItem& item) {
  const std::optional<std::string> action = action_for(*item.role);
  GMenuItem* entry = g_menu_item_new(mnemonic_label(item.label).c_str(), action->c_str());
  // GTK shows the shortcuts bound in install_menu_bar by itself. Label-only ones are not bound, so
  // their text has to be put on the item.
  if (item.shortcut && shortcut_is_label_only(*item.role)) {
    g_menu_item_set_attribute(entry, "accel", "s", accelerator(*item.shortcut).c_str());
  }
  return entry;
}

// Separators become section boundaries, the toolkit's way of drawing them.
GMenu* submenu(const Menu& menu) {
  // Undo, separator, Cut, Copy gives two sections, of one and two items.
  GMenu* model = g_menu_new();
  GObjectPtr<GMenu> section = adopt(g_menu_new());
  auto close_section = [&] {
    // Skipping empty sections means that leading, trailing or doubled separators, and groups whose
    // roles have no action here, leave no stray lines.
    if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) > 0) {
      g_menu_append_section(model, nullptr, G_MENU_MODEL(section.get()));
    }
    section = adopt(g_menu_new());
  };
  for (const MenuItem& item : menu.items) {
    if (item.separator()) {
      close_section();
    } else if (action_for(*item.role)) {
      // Appending copies the item's attributes, so the entry can be released at the end of the
      // block.
      GObjectPtr<GMenuItem> entry = adopt(menu_item(item));
      g_menu_append_item(section.get(), entry.get());
    }
  }
  // The last group has no separator after it and would be lost without this call.
  close_section();
  return model;
}

}  // namespace

std::optional<std::string> action_for(MenuRole role) {
  switch (role) {
    case MenuRole::About: return "app.about";
    case MenuRole::Hide: return "app.hide";
    case MenuRole::Quit: return "app.quit";
    case MenuRole::CloseWindow: return "win.close";
    case MenuRole::Undo: return "win.undo";
    case MenuRole::Redo: return "win.redo";
    case MenuRole::Cut: return "win.cut";
    case MenuRole::Copy: return "win.copy";
    case MenuRole::Paste: return "win.paste";
    case MenuRole::SelectAll: return "win.select-all";
    case MenuRole::ToggleFullScreen: return "win.toggle-fullscreen";
    case MenuRole::Minimize: return "win.minimize";
    case MenuRole::Zoom: return "win.zoom";
    // GTK has no Services menu, and no way to hide other applications.
    case MenuRole::Services:
    case MenuRole::HideOthers: return std::nullopt;
  }
  // Reached only for a value outside the enumerators. With no default label, the compiler can warn
  // when a new role is not handled.
  return std::nullopt;
}

std::string accelerator(const Shortcut& shortcut) {
  std::string text;
  // One test for both modifiers keeps "<Control>" from appearing twice.
  if (shortcut.primary || shortcut.control) text += "<Control>";
  if (shortcut.shift) text += "<Shift>";
  if (shortcut.alt) text += "<Alt>";
  // The key is appended unchanged, so it has to be a name GTK's accelerator parser knows.
  text += shortcut.key;
  return text;
}

// "&File" becomes "_File", "R&&D" becomes "R&D" and "a_b" becomes "a__b", since a single
// underscore would mark a mnemonic. An "&" at the very end stays as it is.
std::string mnemonic_label(const std::string& label) {
  std::string text;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '_') {
      text += "__";
    } else if (label[i] == '&' && i + 1 < label.size()) {
      const char next = label[++i];
      text += next == '&' ? std::string("&") : std::string("_") + next;
    } else {
      text += label[i];
    }
  }
  return text;
}

// Read in two places that must agree: menu_item adds the shortcut text for these roles, and
// install_menu_bar leaves them unbound.
bool shortcut_is_label_only(MenuRole role) {
  switch (role) {
    case MenuRole::Undo:
    case MenuRole::Redo:
    case MenuRole::Cut:
    case MenuRole::Copy:
    case MenuRole::Paste:
    case MenuRole::SelectAll: return true;
    default: return false;
  }
}

GMenuModel* menu_bar_model(const std::vector<Menu>& menus) {
  GMenu* bar = g_menu_new();
  for (const Menu& menu : menus) {
    // The bar takes its own reference to each submenu, so this one can go at the end of the round.
    GObjectPtr<GMenu> items = adopt(submenu(menu));
    g_menu_append_submenu(bar, menu.title.c_str(), G_MENU_MODEL(items.get()));
  }
  return G_MENU_MODEL(bar);
}

// Call once the application is registered, since GTK accepts a menu bar only from then on.
void install_menu_bar(GtkApplication* application, const std::vector<Menu>& menus, const AboutInfo& about) {
  auto* data = new AppActionData{application, about};
  // Ties the data to the application's lifetime, because the actions keep only a raw pointer to
  // it.
  g_object_set_data_full(G_OBJECT(application), "gavelry-menu-actions", data,
                         [](gpointer owned) { delete static_cast<AppActionData*>(owned); });
  const GActionEntry actions[] = {
      {"about", show_about, nullptr, nullptr, nullptr, {}},
      {"hide", hide, nullptr, nullptr, nullptr, {}},
      {"quit", quit, nullptr, nullptr, nullptr, {}},
  };
  g_action_map_add_action_entries(G_ACTION_MAP(application), actions, G_N_ELEMENTS(actions), data);

  for (const Menu& menu : menus) {
    for (const MenuItem& item : menu.items) {
      // Separators are ruled out before the role is dereferenced.
      if (item.separator() || !item.shortcut || shortcut_is_label_only(*item.role)) continue;
      const std::optional<std::string> action = action_for(*item.role);
      if (!action) continue;
      const std::string accel = accelerator(*item.shortcut);
      const char* accels[] = {accel.c_str(), nullptr};
      // GTK copies the strings, so locals will do. The call replaces earlier accelerators of that
      // action: if two items share a role, the later shortcut holds.
      gtk_application_set_accels_for_action(application, action->c_str(), accels);
    }
  }
  GObjectPtr<GMenuModel> model = adopt(menu_bar_model(menus));
  gtk_application_set_menubar(application, model.get());
}

void add_window_actions(GtkApplicationWindow* window, WebKitWebView* web_view) {
  // No reference is taken; the view has to live as long as the window uses it, which being its
  // child provides.
  g_object_set_data(G_OBJECT(window), "gavelry-web-view", web_view);
  const GActionEntry actions[] = {
      {"close", close_window, nullptr, nullptr, nullptr, {}},
      {"minimize", minimize, nullptr, nullptr, nullptr, {}},
      {"zoom", zoom, nullptr, nullptr, nullptr, {}},
      {"toggle-fullscreen", toggle_full_screen, nullptr, nullptr, nullptr, {}},
      {"undo", [](GSimpleAction*, GVariant*, gpointer w) { editing_command(w, WEBKIT_EDITING_COMMAND_UNDO); }, nullptr,
       nullptr, nullptr, {}},
      {"redo", [](GSimpleAction*, GVariant*, gpointer w) { editing_command(w, WEBKIT_EDITING_COMMAND_REDO); }, nullptr,
       nullptr, nullptr, {}},
      {"cut", [](GSimpleAction*, GVariant*, gpointer w) { editing_command(w, WEBKIT_EDITING_COMMAND_CUT); }, nullptr,
       nullptr, nullptr, {}},
      {"copy", [](GSimpleAction*, GVariant*, gpointer w) { editing_command(w, WEBKIT_EDITING_COMMAND_COPY); }, nullptr,
       nullptr, nullptr, {}},
      {"paste", [](GSimpleAction*, GVariant*, gpointer w) { editing_command(w, WEBKIT_EDITING_COMMAND_PASTE); }, nullptr,
       nullptr, nullptr, {}},
      {"select-all", [](GSimpleAction*, GVariant*, gpointer w) { editing_command(w, WEBKIT_EDITING_COMMAND_SELECT_ALL); }, nullptr,
       nullptr, nullptr, {}},
  };
  // The window is the handlers' data and also holds the actions. GTK exposes them under the "win."
  // prefix that action_for uses.
  g_action_map_add_action_entries(G_ACTION_MAP(window), actions, G_N_ELEMENTS(actions), window);
}

void add_undo_keys(GtkApplicationWindow* window) {
  GtkEventController* keys = gtk_event_controller_key_new();
  // In the bubble phase the focused widget gets the key before the window does.
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_BUBBLE);
  g_signal_connect(keys, "key-pressed",
                   G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data) -> gboolean {
                     // Drops Caps Lock and Num Lock, which would otherwise spoil the exact
                     // comparisons below.
                     const auto modifiers = state & gtk_accelerator_get_default_mod_mask();
                     const char* command = nullptr;
                     // Caps Lock swaps the letter's case, so both key values are accepted and
                     // Shift alone separates undo from redo.
                     if (modifiers == GDK_CONTROL_MASK && (keyval == GDK_KEY_z || keyval == GDK_KEY_Z)) {
                       command = WEBKIT_EDITING_COMMAND_UNDO;
                     } else if (modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) &&
                                (keyval == GDK_KEY_z || keyval == GDK_KEY_Z)) {
                       command = WEBKIT_EDITING_COMMAND_REDO;
                     }
                     // FALSE lets other handlers have the key.
                     if (command == nullptr) return FALSE;
                     editing_command(data, command);
                     return TRUE;
                   }),
                   window);
  // The widget takes ownership of the controller.
  gtk_widget_add_controller(GTK_WIDGET(window), keys);
}

}  // namespace gavelry::shell::gtk
