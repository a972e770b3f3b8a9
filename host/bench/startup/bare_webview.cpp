// The engine by itself: one GTK window of the same size holding a web view
// that loads a page from a custom scheme: an empty one, or the file named on
// the command line (a static snapshot of the rendered dashboard). What it
// costs is the floor that our application's start-up is compared with.
//
//   bare_webview [PAGE.html]

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "startup_probe.hpp"

namespace {

constexpr char kEmptyPage[] = "<!doctype html><html><head><title></title></head><body></body></html>";

void answer_page(WebKitURISchemeRequest* request, gpointer page) {
  GBytes* bytes = static_cast<GBytes*>(page);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)), "text/html");
  g_object_unref(stream);
}

}  // namespace

int main(int argc, char** argv) {
  gavelry::bench::mark("main");
  if (!gtk_init_check()) return 1;
  gavelry::bench::mark("display-open");
  GBytes* page = g_bytes_new_static(kEmptyPage, sizeof kEmptyPage - 1);
  if (argc > 1) {
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(argv[1], &contents, &length, nullptr)) return 1;
    g_bytes_unref(page);
    page = g_bytes_new_take(contents, length);
  }
  WebKitWebContext* web_context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(web_context, "bare", answer_page, page, nullptr);

  GtkWidget* window = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(window), "bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  auto* web_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, nullptr));
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(web_view));
  gavelry::bench::mark("window-created");
  gavelry::bench::mark_window_steps(window);
  gavelry::bench::attach_startup_probe(web_view);
  webkit_web_view_load_uri(web_view, "bare://localhost");
  gtk_window_present(GTK_WINDOW(window));

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_main_loop_quit), loop);
  g_main_loop_run(loop);
  return 0;
}
