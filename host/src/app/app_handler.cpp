/*
 * Builds the app-origin request handler from the context's asset store and its security settings,
 * with the origin taken from a constant.
 */
#include "app/app_handler.hpp"

#include <string>

namespace gavelry::app {

Result<serve::AppOriginHandler> make_app_origin_handler(const config::AppContext& context) {
  // Tested before the pointer is dereferenced for the handler below.
  if (context.assets == nullptr) return fail(ErrorKind::InvalidArgument, "the request handler needs an asset store");
  serve::ServeConfig serve_config;
  serve_config.origin = std::string(config::kAppOrigin);
  serve_config.csp = context.config.security.csp;
  serve_config.keep_script_src = context.config.security.keep_script_src;
  serve_config.keep_style_src = context.config.security.keep_style_src;
  return serve::AppOriginHandler(*context.assets, std::move(serve_config));
}

}  // namespace gavelry::app
