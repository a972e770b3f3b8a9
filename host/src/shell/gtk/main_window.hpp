#pragma once
// One window from its description: a GTK application window whose content is a
// web view on the shared web context.

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>
#include <string_view>

#include "context/app_context.hpp"

namespace gavelry::shell::gtk {

struct CreatedWindow {
  GtkApplicationWindow* window;
  WebKitWebView* web_view;
};

// The URL the window opens: the default document "index.html" is dropped so the
// bare origin loads; any other start page is resolved against the origin.
std::string start_url(std::string_view origin, const context::WindowDescription& description);

// Empty when the description can be turned into a window, else the reason.
std::string window_description_problem(const context::WindowDescription& description);

// Creates the window, not yet shown and with nothing loaded. `icon` may be null.
CreatedWindow create_window(GtkApplication* application, const context::WindowDescription& description,
                            WebKitWebContext* web_context, GdkTexture* icon);

// Shows the window as described (full screen, maximized, visible, focused).
void show_window(GtkWindow* window, const context::WindowDescription& description);

}  // namespace gavelry::shell::gtk
