#pragma once
// Store mode's split of the app origin: "/api" goes to the REST API, every
// other path to the asset handler, whose documents then tell the page that a
// store stands behind "/api".

#include <string_view>

#include "serve/http_types.hpp"

namespace gavelry::app {

// True when the URL's path is "/api" or lies under "/api/". The URL is
// absolute ("gavelry://localhost/api/lots?x", "http://127.0.0.1:3018/api").
bool is_api_request(std::string_view url);

// Adds <meta name="gavelry-store" content="KIND"> to the head of an HTML
// answer, so the page knows its mode before its first render without asking.
// Any other answer is left as it is.
void mark_store_mode(serve::Response& response, std::string_view store_kind);

}  // namespace gavelry::app
