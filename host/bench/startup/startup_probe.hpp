#pragma once
// Marks the start-up milestones of a web view on standard output, the same way
// for our application and for the bare engine program it is compared with:
//   navigation-start <unix time in ms>  the engine began the page
//   load-finished <unix time in ms>     the main frame has finished loading
//   first-paint <unix time in ms>       the first frame of the document is painted
// (two animation frames after the document starts: the first runs before that
// frame is painted, the second after it), and the steps on the way as
// "mark NAME <unix time in ms>": the window mapped and its first frame, the
// document parsed, the first child of the page's root element, the engine's
// own paint timings where it has them.

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace gavelry::bench {

// Prints "mark NAME T" now.
void mark(const char* name);

// Call before the web view loads anything.
void attach_startup_probe(WebKitWebView* web_view);

// Marks the window's mapping and its first frame.
void mark_window_steps(GtkWidget* window);

}  // namespace gavelry::bench
