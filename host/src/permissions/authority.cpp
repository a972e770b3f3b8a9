/*
 * Builds the permission set from a fixed table of command modules. The table gives each module its
 * commands and the subset allowed by default; resolving it turns the defaults of registered
 * modules into "<module>:<command>" grants for one window pattern. The authority keeps the table
 * next to the resolved set, and the set is computed once from it, so changing the definitions
 * later does not change the grants.
 */
#include "permissions/authority.hpp"

#include <string>

namespace gavelry::permissions {

// Each row holds the module's name, its commands, its default-allowed commands and, optionally,
// whether it is registered. Only the second list becomes grants: application's show, webview's
// create and window's close are known commands but are not granted. A new command therefore has to
// go into both lists to be callable by default. The views point at string literals, so copies of
// the rows stay valid for the whole run.
std::vector<ModuleDefinition> builtin_module_definitions() {
  return {
      {"application",
       {"name", "version", "identifier", "bundle_type", "shell_version", "register_listener", "remove_listener",
        "show", "hide", "set_theme"},
       {"name", "version", "identifier", "bundle_type", "shell_version", "register_listener", "remove_listener"}},
      {"events", {"emit", "emit_to", "listen", "unlisten"}, {"emit", "emit_to", "listen", "unlisten"}},
      {"images",
       {"new", "from_bytes", "from_path", "rgba", "size"},
       {"new", "from_bytes", "from_path", "rgba", "size"}},
      {"menus",
       {"new", "create_default", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup",
        "set_as_app_menu", "set_as_window_menu", "set_as_macos_help_menu", "set_as_macos_window_menu", "text",
        "set_text", "is_enabled", "set_enabled", "is_checked", "set_checked", "set_accelerator", "set_icon"},
       {"new", "create_default", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup",
        "set_as_app_menu", "set_as_window_menu", "set_as_macos_help_menu", "set_as_macos_window_menu", "text",
        "set_text", "is_enabled", "set_enabled", "is_checked", "set_checked", "set_accelerator", "set_icon"}},
      {"paths",
       {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute"},
       {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute"}},
      {"resources", {"close"}, {"close"}},
      {"tray",
       {"new", "get_by_id", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"},
       {"new", "get_by_id", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
        "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"webview",
       {"list", "position", "size", "toggle_devtools", "create", "set_position", "set_size", "set_focus", "set_zoom",
        "close"},
       {"list", "position", "size", "toggle_devtools"}},
      {"window",
       {"list", "available_monitors", "current_monitor", "primary_monitor", "monitor_from_point", "cursor_position",
        "inner_position", "outer_position", "inner_size", "outer_size", "scale_factor", "theme", "title",
        "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen",
        "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible",
        "toggle_maximize", "create", "close", "destroy", "show", "hide", "set_title", "set_size", "set_position",
        "set_fullscreen", "maximize", "unmaximize", "minimize", "unminimize", "set_focus", "start_dragging",
        "set_decorations", "set_always_on_top", "set_icon", "set_resizable"},
       {"list", "available_monitors", "current_monitor", "primary_monitor", "monitor_from_point", "cursor_position",
        "inner_position", "outer_position", "inner_size", "outer_size", "scale_factor", "theme", "title",
        "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen",
        "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible",
        "toggle_maximize"}},
      {"logging", {"log"}, {"log"}, false},
  };
}

// Grants come out in table order, and a default is not checked against the module's command list,
// so a misspelt name becomes a grant for a command nobody calls. No definitions, or none
// registered, give an empty set, which refuses everything.
PermissionSet resolve_default_permissions(std::span<const ModuleDefinition> definitions,
                                          std::string_view window_pattern) {
  std::vector<Grant> grants;
  for (const ModuleDefinition& module : definitions) {
    if (!module.registered) continue;
    for (std::string_view command : module.default_allowed) {
      // Module "window" with command "list" and pattern "main" gives the grant "window:list" for
      // "main". The strings are copied, so the grants do not depend on the definitions or the
      // pattern staying alive.
      grants.push_back(Grant{std::string(module.name) + ":" + std::string(command), std::string(window_pattern)});
    }
  }
  return PermissionSet(std::move(grants));
}

PermissionAuthority make_permission_authority() {
  PermissionAuthority authority;
  authority.definitions = builtin_module_definitions();
  // The definitions must be in place before this line, since the resolver reads them through a
  // span.
  authority.resolved = resolve_default_permissions(authority.definitions, "main");
  return authority;
}

}  // namespace gavelry::permissions
