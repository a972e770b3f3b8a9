#include "startup_probe.hpp"

#include <time.h>

#include <cstdio>

namespace gavelry::bench {
namespace {

constexpr const char* kFirstPaintScript =
    "requestAnimationFrame(() => requestAnimationFrame(() =>"
    "  window.webkit.messageHandlers.startup.postMessage(performance.timeOrigin + performance.now())));"
    "window.webkit.messageHandlers.navigation.postMessage(performance.timeOrigin);";

double now_ms() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void milestone(const char* name, double at_ms) {
  std::printf("%s %.3f\n", name, at_ms);
  std::fflush(stdout);
}

}  // namespace

void attach_startup_probe(WebKitWebView* web_view) {
  g_signal_connect(web_view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                     if (event == WEBKIT_LOAD_FINISHED) milestone("load-finished", now_ms());
                   }),
                   nullptr);
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_view);
  webkit_user_content_manager_register_script_message_handler(content, "startup", nullptr);
  g_signal_connect(content, "script-message-received::startup",
                   G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, gpointer) {
                     static bool seen = false;
                     if (seen) return;
                     seen = true;
                     milestone("first-paint", jsc_value_to_double(value));
                   }),
                   nullptr);
  // When the engine began the page: what comes before it is the program's own start-up.
  webkit_user_content_manager_register_script_message_handler(content, "navigation", nullptr);
  g_signal_connect(content, "script-message-received::navigation",
                   G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, gpointer) {
                     milestone("navigation-start", jsc_value_to_double(value));
                   }),
                   nullptr);
  WebKitUserScript* script =
      webkit_user_script_new(kFirstPaintScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace gavelry::bench
