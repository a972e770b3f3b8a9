#pragma once
// One window from its description: a GTK application window whose content is a
// web view on the shared web context.

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "shell/window_description.hpp"

namespace gavelry::shell::gtk {

struct CreatedWindow {
  GtkApplicationWindow* window;
  WebKitWebView* web_view;
};

// The URL the window opens: the default document "index.html" is dropped so the
// bare origin loads; any other start page is resolved against the origin.
std::string start_url(std::string_view origin, const WindowDescription& description);

// InvalidArgument, naming the window, unless the description can be made a window.
Result<void> check_window_description(const WindowDescription& description);

// Creates the window, not yet shown, with nothing loaded and in no application
// yet (an application takes windows only once it is registered). `icon` may be
// null.
CreatedWindow create_window(const WindowDescription& description, WebKitWebContext* web_context, GdkTexture* icon);

// Shows the window as described (full screen, maximized, visible, focused).
void show_window(GtkWindow* window, const WindowDescription& description);

}  // namespace gavelry::shell::gtk
