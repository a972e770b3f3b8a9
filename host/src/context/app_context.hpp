#pragma once
// The build-time application context: everything the shell needs to open the
// window and serve the page, produced once at start-up and only read after.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_store.hpp"
#include "context/permissions.hpp"
#include "context/semver.hpp"

namespace gavelry::context {

inline constexpr std::string_view kAppScheme = "gavelry";
inline constexpr std::string_view kAppOrigin = "gavelry://localhost";

struct WindowDescription {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";  // an app page, loaded at the bare app origin
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool visible = true;
  bool focus = true;
  bool decorations = true;
  bool zoom_hotkeys = false;
  bool devtools = false;
};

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

struct Image {
  std::span<const std::uint8_t> rgba;  // 8-bit RGBA, row by row
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string package_name;
};

enum class PagePattern { Plain, Isolated };

struct AppContext {
  Configuration config;
  const assets::AssetStore* assets = nullptr;
  Image default_window_icon;
  std::optional<Image> app_icon;
  PackageInfo package_info;
  PagePattern page_pattern = PagePattern::Plain;
  PermissionAuthority permissions;  // the page's command permissions and their definitions
  std::vector<std::string> plugin_global_scripts;
};

// Builds the context from the data compiled into the executable. Throws
// std::runtime_error when that data is unusable (an invalid version text).
AppContext make_app_context();

}  // namespace gavelry::context
