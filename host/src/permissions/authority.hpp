#pragma once
// Where the permission set comes from: the definitions of the shell's command
// modules, each registered module's default permission resolved into grants.

#include <span>
#include <string_view>
#include <vector>

#include "permissions/permission_set.hpp"

namespace gavelry::permissions {

// A command module as it defines itself: every command it has, and the ones
// its default permission allows.
struct ModuleDefinition {
  std::string_view name;
  std::vector<std::string_view> commands;
  std::vector<std::string_view> default_allowed;
  bool registered = true;  // a module the application does not register grants nothing
};

struct PermissionAuthority {
  std::vector<ModuleDefinition> definitions;
  PermissionSet resolved;
};

// The definitions of the shell's nine built-in modules and of the logging
// module, which is not registered.
std::vector<ModuleDefinition> builtin_module_definitions();

// Every default-allowed command of every registered module, bound to windows
// matching `window_pattern`.
PermissionSet resolve_default_permissions(std::span<const ModuleDefinition> definitions,
                                          std::string_view window_pattern);

// The application's authority: the built-in definitions resolved for the
// window "main".
PermissionAuthority make_permission_authority();

}  // namespace gavelry::permissions
