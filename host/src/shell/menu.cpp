/*
 * Drops mnemonic markers from menu labels in a single pass.
 */
#include "shell/menu.hpp"

namespace gavelry::shell {

std::string label_without_mnemonic(std::string_view label) {
  std::string plain;
  plain.reserve(label.size());
  for (std::size_t i = 0; i < label.size(); ++i) {
    // A final "&" marks nothing and is kept: "A&" stays "A&".
    if (label[i] == '&' && i + 1 < label.size()) {
      plain += label[++i];  // "&&" stands for a literal "&"
      continue;
    }
    plain += label[i];
  }
  return plain;
}

}  // namespace gavelry::shell
