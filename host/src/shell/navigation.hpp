#pragma once
// Where the window's page may go. The window shows the app and nothing else:
// a file dropped where the page does not take it, or a link to the web, would
// otherwise replace the app with that file or site, with no way back.

#include <string_view>

namespace gavelry::shell {

// Whether the page may load `uri` in the window: a page of the app's own
// `origin` ("gavelry://localhost"), one of its object URLs (a download), or
// the empty page.
bool stays_in_app(std::string_view origin, std::string_view uri);

}  // namespace gavelry::shell
