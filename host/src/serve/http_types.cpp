#include "serve/http_types.hpp"

#include <algorithm>
#include <cctype>

namespace gavelry::serve {

const std::string* find_header(const std::vector<Header>& headers, std::string_view name) {
  const auto same = [name](const Header& h) {
    return std::equal(h.name.begin(), h.name.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  const auto it = std::find_if(headers.begin(), headers.end(), same);
  return it == headers.end() ? nullptr : &it->value;
}

}  // namespace gavelry::serve
