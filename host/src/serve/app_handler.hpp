#pragma once
// The request handler as the application context configures it.

#include "context/app_context.hpp"
#include "serve/request_handler.hpp"

namespace gavelry::serve {

AppOriginHandler make_app_origin_handler(const context::AppContext& context);

}  // namespace gavelry::serve
