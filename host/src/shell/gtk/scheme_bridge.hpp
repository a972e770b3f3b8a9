#pragma once
// Carries requests under the app scheme from the web view to the app-origin
// handler and its answers back: method, headers and body in, status, every
// header field and body out.

#include <webkit/webkit.h>

#include <functional>

#include "serve/http_types.hpp"

namespace gavelry::shell::gtk {

using RequestHandler = std::function<serve::Response(const serve::Request&)>;

// Registers `scheme` on the web context so that every request under it goes to
// `handler`, kept as long as the context. The scheme is also marked secure and
// CORS-enabled: the page's module script is fetched in CORS mode.
void register_app_scheme(WebKitWebContext* web_context, const char* scheme, RequestHandler handler);

// The handler's response in the web view's terms.
WebKitURISchemeResponse* to_scheme_response(serve::Response response);

}  // namespace gavelry::shell::gtk
