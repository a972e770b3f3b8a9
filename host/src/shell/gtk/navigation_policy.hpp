#pragma once
// Keeps the window on the app (see shell/navigation.hpp): the engine's
// navigation requests that would leave it are refused.

#include <string>

#include <webkit/webkit.h>

namespace gavelry::shell::gtk {

void keep_navigation_in_app(WebKitWebView* web_view, std::string origin);

}  // namespace gavelry::shell::gtk
