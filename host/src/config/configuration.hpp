#pragma once
// The build-time configuration record: product, windows, security policy and
// bundle, as fixed when the host is built.

#include <optional>
#include <string>
#include <vector>

#include "config/window_description.hpp"

namespace gavelry::config {

struct SecurityConfig {
  std::optional<std::string> csp;
  std::optional<std::string> dev_csp;
  bool keep_script_src = false;  // true would exempt "script-src" from hash and nonce sources
  bool keep_style_src = false;
  bool asset_protocol = false;
};

struct Configuration {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowDescription> windows;
  SecurityConfig security;
  std::string frontend_dist;  // relative to the host's configuration
  std::string dev_url;        // development builds only
  std::vector<std::string> bundle_icons;
};

}  // namespace gavelry::config
