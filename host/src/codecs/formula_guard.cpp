#include "codecs/formula_guard.hpp"

namespace gavelry::codecs {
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

// Apostrophes in front of what starts like a formula: the guard's mark on
// text that needed one, or on text that already looked guarded.
bool guarded(std::string_view text) {
  const auto marks = text.find_first_not_of('\'');
  return marks != 0 && marks != std::string_view::npos && starts_like_formula(text.substr(marks));
}

}  // namespace

std::string guard_formula(std::string_view text) {
  if (starts_like_formula(text) || guarded(text)) return "'" + std::string(text);
  return std::string(text);
}

std::string_view unguard_formula(std::string_view cell) {
  if (guarded(cell)) cell.remove_prefix(1);
  return cell;
}

}  // namespace gavelry::codecs
