/*
 * Answers whether a window may run a command by scanning the grants until one has exactly that
 * command and a pattern that matches the label; wildcards work in the window pattern only.
 */
#include "permissions/permission_set.hpp"

#include <algorithm>

namespace gavelry::permissions {

PermissionSet::PermissionSet(std::vector<Grant> grants) : grants_(std::move(grants)) {}

bool PermissionSet::allows(std::string_view window_label, std::string_view command) const {
  return std::any_of(grants_.begin(), grants_.end(), [&](const Grant& grant) {
    return grant.command == command && window_label_matches(grant.window_pattern, window_label);
  });
}

bool window_label_matches(std::string_view pattern, std::string_view label) {
  // Iterative glob: remember the last "*" and retry from one character further.
  std::size_t p = 0, l = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (l < label.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = l;
    } else if (p < pattern.size() && pattern[p] == label[l]) {
      ++p;
      ++l;
    } else if (star != std::string_view::npos) {
      // The last star takes one more character and matching restarts behind it: "*ab" against
      // "aab" fails at the second "a", resumes at index 1 and then matches.
      p = star + 1;
      l = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace gavelry::permissions
