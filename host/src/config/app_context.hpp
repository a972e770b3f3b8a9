#pragma once
// The build-time application context: everything needed to open the window
// and serve the page, produced once at start-up and only read after.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_store.hpp"
#include "config/configuration.hpp"
#include "config/package_info.hpp"
#include "core/result.hpp"
#include "permissions/authority.hpp"

namespace gavelry::config {

inline constexpr std::string_view kAppScheme = "gavelry";
inline constexpr std::string_view kAppOrigin = "gavelry://localhost";

struct Image {
  std::span<const std::uint8_t> rgba;  // 8-bit RGBA, row by row
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

enum class PagePattern { Plain, Isolated };

struct AppContext {
  Configuration config;
  const assets::AssetStore* assets = nullptr;
  Image default_window_icon;
  std::optional<Image> app_icon;
  PackageInfo package_info;
  PagePattern page_pattern = PagePattern::Plain;
  permissions::PermissionAuthority permissions;  // the page's command permissions and their definitions
  std::vector<std::string> plugin_global_scripts;
};

// Builds the context from the data compiled into the executable; fails when
// that data is unusable (a version text that is not a semantic version).
Result<AppContext> make_app_context();

}  // namespace gavelry::config
