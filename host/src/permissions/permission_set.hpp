#pragma once
// The page's permission set for the host's command bridge: which commands a
// page in which window may call.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gavelry::permissions {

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

// Glob match of a window label against a pattern with "*" wildcards.
bool window_label_matches(std::string_view pattern, std::string_view label);

}  // namespace gavelry::permissions
