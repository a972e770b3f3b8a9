/*
 * Builds a GTK window around a web view in three steps that the caller runs in order: check the
 * description, create the window, show it. create_window rounds the sizes to int without testing
 * them, so check_window_description has to pass first. Nothing is loaded here; start_url only
 * works out the address. The window and its web view find each other later through the data that
 * add_window_actions stores.
 */
#include "shell/gtk/main_window.hpp"

#include <cmath>

#include "shell/gtk/menu_bar.hpp"
#include "shell/gtk/window_icon.hpp"

namespace gavelry::shell::gtk {
namespace {

// NaN and infinities fail, and the upper bound keeps the rounded result well within int. 0.5 is
// refused, while 1 and 1e6 are the ends that still pass.
bool positive_size(double value) { return std::isfinite(value) && value >= 1 && value <= 1e6; }

WebKitWebView* create_web_view(WebKitWebContext* web_context, const WindowDescription& description) {
  // The web context can be set only at construction, so the view is made with g_object_new. The
  // new reference is floating until the window adopts the view as its child.
  auto* web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(web_view);
  // The settings object belongs to the view, so it is not released here.
  webkit_settings_set_enable_developer_extras(settings, description.devtools);
  // The document's title is the page's own: nothing copies it to the window.
  gtk_widget_set_hexpand(GTK_WIDGET(web_view), TRUE);
  gtk_widget_set_vexpand(GTK_WIDGET(web_view), TRUE);
  return web_view;
}

}  // namespace

std::string start_url(std::string_view origin, const WindowDescription& description) {
  if (description.url == "index.html") return std::string(origin);
  const std::string base = std::string(origin) + "/";
  char* resolved = g_uri_resolve_relative(base.c_str(), description.url.c_str(), G_URI_FLAGS_NONE, nullptr);
  // A url that cannot be parsed falls back to the root of the origin.
  std::string url = resolved != nullptr ? resolved : base;
  g_free(resolved);
  return url;
}

Result<void> check_window_description(const WindowDescription& description) {
  // The label is tested first because the later messages quote it.
  if (description.label.empty()) return fail(ErrorKind::InvalidArgument, "a window has an empty label");
  if (!positive_size(description.width) || !positive_size(description.height)) {
    return fail(ErrorKind::InvalidArgument, "window \"" + description.label + "\" has no usable size");
  }
  // Either minimum may be absent, and an absent one passes.
  if ((description.min_width && !positive_size(*description.min_width)) ||
      (description.min_height && !positive_size(*description.min_height))) {
    return fail(ErrorKind::InvalidArgument, "window \"" + description.label + "\" has no usable minimum size");
  }
  return {};
}

CreatedWindow create_window(const WindowDescription& description, WebKitWebContext* web_context, GdkTexture* icon) {
  // gtk_application_window_new insists on an application; the type itself does not.
  auto* window = GTK_APPLICATION_WINDOW(g_object_new(GTK_TYPE_APPLICATION_WINDOW, nullptr));
  GtkWindow* gtk_window = GTK_WINDOW(window);
  gtk_window_set_title(gtk_window, description.title.c_str());
  // lround rounds halves away from zero, so 800.5 becomes 801.
  gtk_window_set_default_size(gtk_window, static_cast<int>(std::lround(description.width)),
                              static_cast<int>(std::lround(description.height)));
  if (description.min_width || description.min_height) {
    // -1 leaves that direction to the natural size: a minimum width of 400 alone requests 400 by
    // -1.
    gtk_widget_set_size_request(GTK_WIDGET(window),
                                description.min_width ? static_cast<int>(std::lround(*description.min_width)) : -1,
                                description.min_height ? static_cast<int>(std::lround(*description.min_height)) : -1);
  }
  gtk_window_set_resizable(gtk_window, description.resizable);
  gtk_window_set_decorated(gtk_window, description.decorations);
  gtk_window_set_deletable(gtk_window, description.closable);
  gtk_application_window_set_show_menubar(window, TRUE);
  if (icon != nullptr) set_window_icon(gtk_window, icon);

  WebKitWebView* web_view = create_web_view(web_context, description);
  gtk_window_set_child(gtk_window, GTK_WIDGET(web_view));
  // Also stores the web view on the window, where the undo keys look it up when pressed.
  add_window_actions(window, web_view);
  add_undo_keys(window);
  return {window, web_view};
}

void show_window(GtkWindow* window, const WindowDescription& description) {
  // Both states are requested before the window appears, and also for a window that stays hidden,
  // so they hold whenever it is shown later.
  if (description.fullscreen) gtk_window_fullscreen(window);
  if (description.maximized) gtk_window_maximize(window);
  if (!description.visible) return;
  if (description.focus) {
    // present also asks for the focus; making the window visible does not.
    gtk_window_present(window);
  } else {
    gtk_widget_set_visible(GTK_WIDGET(window), TRUE);
  }
}

}  // namespace gavelry::shell::gtk
