#pragma once
// The page's permission set for the host's command bridge: which commands a
// page in which window may call. Built from the definitions of the shell's
// command modules by resolving each registered module's default permission.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gavelry::context {

// A command module as it defines itself: every command it has, and the ones
// its default permission allows.
struct ModuleDefinition {
  std::string_view name;
  std::vector<std::string_view> commands;
  std::vector<std::string_view> default_allowed;
  bool registered = true;  // a module the application does not register grants nothing
};

// One allowed command, written "<module>:<command>", for the windows whose
// label matches `window_pattern` ("*" matches any run of characters).
struct Grant {
  std::string command;
  std::string window_pattern;
  bool operator==(const Grant&) const = default;
};

class PermissionSet {
 public:
  PermissionSet() = default;
  explicit PermissionSet(std::vector<Grant> grants);

  // Whether a command ("<module>:<command>") from the window with that label
  // may run. Everything not granted is refused.
  bool allows(std::string_view window_label, std::string_view command) const;

  std::span<const Grant> grants() const { return grants_; }

 private:
  std::vector<Grant> grants_;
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

// Glob match of a window label against a pattern with "*" wildcards.
bool window_label_matches(std::string_view pattern, std::string_view label);

}  // namespace gavelry::context
