/*
 * Assembles the start-up context from constants and data built into the executable. The
 * configuration comes first because the package name and version are taken from it, and a version
 * that does not parse is the one error returned.
 */
#include "config/app_context.hpp"

#include "assets/embedded.hpp"
#include "build_config.hpp"

namespace gavelry::config {
namespace {

// The page may connect only to its own origin and kWmsApiOrigin, so a further service must be
// added here; images may come from any https host.
std::string content_security_policy() {
  return std::string("default-src 'self'; connect-src 'self' ") + build_config::kWmsApiOrigin +
         "; img-src 'self' data: https:; style-src 'self' 'unsafe-inline'; script-src 'self' 'unsafe-inline'";
}

WindowDescription main_window() {
  WindowDescription window;
  window.title = "Gavelry | Vantory";
  window.width = 1280;
  window.height = 800;
  window.min_width = 900;
  window.min_height = 600;
  return window;
}

Configuration configuration() {
  Configuration config;
  config.product_name = "Gavelry";
  config.version = build_config::kVersionText;
  config.identifier = "com.norvane.gavelry";
  config.windows.push_back(main_window());
  config.security.csp = content_security_policy();
  config.frontend_dist = "../dist";
  config.dev_url = "http://localhost:5176/";
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                         "icons/icon.ico"};
  return config;
}

}  // namespace

Result<AppContext> make_app_context() {
  AppContext context;
  context.config = configuration();
  // Only the address is kept, so the store must outlive the context.
  context.assets = &assets::embedded_store();

  const assets::EmbeddedImage icon = assets::embedded_window_icon();
  // Image holds a span, so the pixels are viewed where they are, not copied.
  context.default_window_icon = Image{icon.rgba, icon.width, icon.height};

  const auto version = version::SemVer::parse(context.config.version);
  // The parser's message completes the sentence begun here.
  if (!version) return fail(ErrorKind::Internal, "the package version " + version.error().message);
  context.package_info = PackageInfo{context.config.product_name, *version, "you",
                                     "Gavelry - Auction Lot Management", "gavelry"};
  context.page_pattern = PagePattern::Plain;
  context.permissions = permissions::make_permission_authority();
  return context;
}

}  // namespace gavelry::config
