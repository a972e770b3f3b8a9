/*
 * Copies the asset store, app origin and security settings from the application context into a
 * ServeConfig, which is moved into the handler it returns.
 */
#include "serve/app_handler.hpp"

namespace gavelry::serve {

AppOriginHandler make_app_origin_handler(const context::AppContext& context) {
  ServeConfig config;
  config.store = context.assets;
  config.origin = std::string(context::kAppOrigin);
  config.csp = context.config.security.csp;
  config.keep_script_src = context.config.security.keep_script_src;
  config.keep_style_src = context.config.security.keep_style_src;
  return AppOriginHandler(std::move(config));
}

}  // namespace gavelry::serve
