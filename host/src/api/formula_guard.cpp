#include "api/formula_guard.hpp"

namespace gavelry::api {
namespace {

bool starts_like_formula(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r': return true;
    default: return false;
  }
}

// An apostrophe in front of what starts like a formula: the guard's mark.
bool guarded(std::string_view text) { return text.starts_with('\'') && starts_like_formula(text.substr(1)); }

}  // namespace

std::string guard_formula(std::string_view text) {
  if (starts_like_formula(text) || guarded(text)) return "'" + std::string(text);
  return std::string(text);
}

std::string_view unguard_formula(std::string_view cell) {
  if (guarded(cell)) cell.remove_prefix(1);
  return cell;
}

}  // namespace gavelry::api
