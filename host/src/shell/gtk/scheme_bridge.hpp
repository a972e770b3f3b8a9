#pragma once
// Carries requests under the app scheme from the web view to the function that
// answers them, and the answers back: method, headers and body in, status,
// every header field and body out. Answers may arrive later and from any
// thread; the request is always finished on the main loop.

#include <webkit/webkit.h>

#include "serve/http_types.hpp"
#include "shell/answer_request.hpp"

namespace gavelry::shell::gtk {

// Registers `scheme` on the web context so that every request under it goes to
// `answer`, kept as long as the context. The scheme is also marked secure and
// CORS-enabled: the page's module script is fetched in CORS mode.
void register_app_scheme(WebKitWebContext* web_context, const char* scheme, AnswerRequest answer);

// The answer's response in the web view's terms.
WebKitURISchemeResponse* to_scheme_response(serve::Response response);

}  // namespace gavelry::shell::gtk
