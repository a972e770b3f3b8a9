#pragma once
// The app-origin request handler as the application context configures it.

#include "config/app_context.hpp"
#include "core/result.hpp"
#include "serve/request_handler.hpp"

namespace gavelry::app {

// InvalidArgument when the context holds no asset store.
Result<serve::AppOriginHandler> make_app_origin_handler(const config::AppContext& context);

}  // namespace gavelry::app
