/*
 * Reports a web view's start-up as lines on standard output. A script injected at the start of the
 * document posts its times to three message handlers, and GTK and WebKit signals supply the steps
 * the page cannot see. The script and the program both count from the Unix epoch, so their times
 * can be compared directly.
 */
#include "startup_probe.hpp"

#include <time.h>

#include <cstdio>
#include <string>
#include <utility>

namespace gavelry::bench {
namespace {

// At the document's start: the first paint (two frames on), when the engine
// began the page, and the steps between as marks.
constexpr const char* kDocumentScript = R"js(
(() => {
  const handlers = window.webkit.messageHandlers;
  const now = () => performance.timeOrigin + performance.now();
  const mark = (name, at) => handlers.mark.postMessage(name + " " + (at ?? now()));
  requestAnimationFrame(() => {
    mark("document-first-frame");
    requestAnimationFrame(() => handlers.startup.postMessage(now()));
  });
  handlers.navigation.postMessage(performance.timeOrigin);
  document.addEventListener("DOMContentLoaded", () => mark("dom-content-loaded"));
  const watch = new MutationObserver(() => {
    const root = document.getElementById("root");
    if (root && root.firstElementChild) {
      mark("root-rendered");
      watch.disconnect();
    }
  });
  watch.observe(document, { childList: true, subtree: true });
  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) mark(entry.name, performance.timeOrigin + entry.startTime);
    }).observe({ type: "paint", buffered: true });
  } catch {}
})();
)js";

// Reads the realtime clock, not a monotonic one, to share its epoch with performance.timeOrigin in
// the script. For example, 2 s and 500,000,000 ns give 2500 ms.
double now_ms() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Flushes at once because standard output into a pipe is buffered in blocks, and a reader waiting
// for the line would otherwise not see it.
void milestone(const char* name, double at_ms) {
  std::printf("%s %.3f\n", name, at_ms);
  std::fflush(stdout);
}

// The handler must be a plain function pointer for G_CALLBACK, which is why the callers put +
// before their captureless lambdas. The name serves twice: as the script's messageHandlers member
// and as the signal's detail, so each handler receives its own messages only.
template <typename Handler>
void on_message(WebKitUserContentManager* content, const char* name, Handler handler) {
  webkit_user_content_manager_register_script_message_handler(content, name, nullptr);
  const std::string signal = std::string("script-message-received::") + name;
  g_signal_connect(content, signal.c_str(), G_CALLBACK(handler), nullptr);
}

}  // namespace

void mark(const char* name) { std::printf("mark %s %.3f\n", name, now_ms()), std::fflush(stdout); }

void attach_startup_probe(WebKitWebView* web_view) {
  g_signal_connect(web_view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                     if (event == WEBKIT_LOAD_COMMITTED) mark("load-committed");
                     if (event == WEBKIT_LOAD_FINISHED) milestone("load-finished", now_ms());
                   }),
                   nullptr);
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_view);
  on_message(content, "startup", +[](WebKitUserContentManager*, JSCValue* value, gpointer) {
    // The script runs again in each new top-frame document, so the flag keeps the first paint of
    // the process and drops later ones.
    static bool seen = false;
    if (!std::exchange(seen, true)) milestone("first-paint", jsc_value_to_double(value));
  });
  // When the engine began the page: what comes before it is the program's own start-up.
  on_message(content, "navigation", +[](WebKitUserContentManager*, JSCValue* value, gpointer) {
    milestone("navigation-start", jsc_value_to_double(value));
  });
  on_message(content, "mark", +[](WebKitUserContentManager*, JSCValue* value, gpointer) {
    char* text = jsc_value_to_string(value);
    // The script has already joined name and time into one string, so no time is taken here.
    std::printf("mark %s\n", text);
    std::fflush(stdout);
    g_free(text);
  });
  WebKitUserScript* script =
      webkit_user_script_new(kDocumentScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager holds its own reference, so this one can go.
  webkit_user_script_unref(script);
}

void mark_window_steps(GtkWidget* window) {
  g_signal_connect(window, "map", G_CALLBACK(+[](GtkWidget*, gpointer) { mark("window-mapped"); }), nullptr);
  g_signal_connect(window, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                     mark("window-realized");
                     // The frame clock is asked for on realize, since an unrealized widget has
                     // none. Connect before the window is realized, or the first frame goes
                     // unmarked.
                     GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
                     if (clock == nullptr) return;
                     g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock* c, gpointer) {
                                        mark("window-first-frame");
                                        // The handler removes itself after one frame. The value 1
                                        // is only a tag to match on: matching on null data could
                                        // also remove other handlers connected without data.
                                        g_signal_handlers_disconnect_matched(c, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                                                             nullptr, reinterpret_cast<gpointer>(1));
                                      }),
                                      reinterpret_cast<gpointer>(1));
                   }),
                   nullptr);
}

}  // namespace gavelry::bench
