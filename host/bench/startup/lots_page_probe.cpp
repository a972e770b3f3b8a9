/*
 * Injects a script that follows the lots page from first cards to fully scrolled, and copies each
 * line it posts to standard output. The script is a chain: waitCards polls by frame until enough
 * headings exist, waitThumbnails waits for the covers in sight to load and decode, settle counts
 * covers after a second's rest, and scrollThrough pages down and waits for every cover. Times are
 * milliseconds since the epoch, so a reader in another process can subtract its own launch time. A
 * failed image posts its own line, whatever step the chain has reached.
 */
#include "lots_page_probe.hpp"

#include <cstdio>
#include <string>

namespace gavelry::bench {
namespace {

// Polled once a frame: a frame's animation callbacks run before it is painted,
// so the callback of the frame after holds the time that frame was on screen.
// A card is its title (the lots page's only h3 under <main> once it has lots);
// "in sight" is inside <main>, the scrolling part, and inside the window.
constexpr const char* kScript = R"js(
((CARDS) => {
  const post = (line) => window.webkit.messageHandlers.lotsPage.postMessage(line);
  const now = () => performance.timeOrigin + performance.now();
  const covers = () => [...document.querySelectorAll('main img[src*="/api/photos/"]')];
  const loaded = (img) => img.complete && img.naturalWidth > 0;
  function inSight(img) {
    const area = document.querySelector("main").getBoundingClientRect();
    const r = img.getBoundingClientRect();
    const top = Math.max(area.top, 0), bottom = Math.min(area.bottom, window.innerHeight);
    const left = Math.max(area.left, 0), right = Math.min(area.right, window.innerWidth);
    return r.width > 0 && r.height > 0 && r.bottom > top && r.top < bottom && r.right > left && r.left < right;
  }
  function settle() {
    setTimeout(() => {
      const all = covers();
      post("settled " + now());
      post("thumbnails-fetched " + all.filter(loaded).length);
      post("covers " + all.length);
      // Time for the bench to read the memory of the page as it rests.
      setTimeout(scrollThrough, 500);
    }, 1000);
  }
  // A window's height at a time, as a user looking through every lot would.
  function scrollThrough() {
    const main = document.querySelector("main");
    if (main.scrollTop + main.clientHeight < main.scrollHeight - 1) {
      main.scrollTop += main.clientHeight;
      return setTimeout(scrollThrough, 100);
    }
    const waitAll = () => {
      if (!covers().every(loaded)) return setTimeout(waitAll, 50);
      setTimeout(() => {
        post("scrolled " + now());
        post("thumbnails-fetched-scrolled " + covers().filter(loaded).length);
      }, 1000);
    };
    waitAll();
  }
  async function waitThumbnails(cardsAt) {
    const shown = covers().filter(inSight);
    if (shown.length === 0) {
      post("thumbnails-loaded " + cardsAt);
      post("thumbnails-in-sight 0");
      return settle();
    }
    if (!shown.every(loaded)) return requestAnimationFrame(() => waitThumbnails(cardsAt));
    await Promise.all(shown.map((img) => img.decode().catch(() => {})));
    requestAnimationFrame(() => requestAnimationFrame(() => {
      post("thumbnails-loaded " + now());
      post("thumbnails-in-sight " + shown.length);
      settle();
    }));
  }
  function waitCards() {
    if (document.querySelectorAll("main h2").length < CARDS) return requestAnimationFrame(waitCards);
    requestAnimationFrame(() => {
      const cardsAt = now();
      post("cards-painted " + cardsAt);
      waitThumbnails(cardsAt);
    });
  }
  // An image not yet asked for (a lazy one) is "complete" too: only its error event tells a failed one.
  document.addEventListener("error", (event) => {
    if (event.target instanceof HTMLImageElement) post("lots-page-failed " + event.target.src + " did not load");
  }, true);
  requestAnimationFrame(waitCards);
})
)js";

}  // namespace

// Call this before the page loads, since the script starts with a new document. With no cover in
// sight, the thumbnail time is the cards' time. Scrolling stops at the end: with an 800-pixel view
// of 2000 pixels the position goes 0, 800, 1200.
void attach_lots_page_probe(WebKitWebView* web_view, int cards) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_view);
  // The name must match both the script's messageHandlers.lotsPage and the signal detail below.
  webkit_user_content_manager_register_script_message_handler(content, "lotsPage", nullptr);
  // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK can cast.
  g_signal_connect(content, "script-message-received::lotsPage",
                   G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, gpointer) {
                     char* line = jsc_value_to_string(value);
                     std::printf("%s\n", line);
                     // Output to a pipe is block-buffered; flushing lets the reader take its
                     // measurements as each milestone happens.
                     std::fflush(stdout);
                     g_free(line);
                   }),
                   nullptr);
  // kScript is a function in parentheses, so appending "(50);" calls it with CARDS = 50.
  const std::string source = std::string(kScript) + "(" + std::to_string(cards) + ");";
  // Starting with the document puts the error listener in place before the page's images can fail.
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager holds its own reference, so this one can go.
  webkit_user_script_unref(script);
}

}  // namespace gavelry::bench
