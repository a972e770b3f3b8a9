#include "serve/http_types.hpp"

#include <algorithm>
#include <cctype>

namespace gavelry::serve {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

const std::string* find_header(const std::vector<Header>& headers, std::string_view name) {
  const auto same = [name](const Header& h) { return equals_ignoring_case(h.name, name); };
  const auto it = std::find_if(headers.begin(), headers.end(), same);
  return it == headers.end() ? nullptr : &it->value;
}

}  // namespace gavelry::serve
