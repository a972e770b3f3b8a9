#pragma once
// What the package says of itself: name, version, authors, description.

#include <string>

#include "version/semver.hpp"

namespace gavelry::config {

struct PackageInfo {
  std::string name;
  version::SemVer version;
  std::string authors;
  std::string description;
  std::string package_name;
};

}  // namespace gavelry::config
