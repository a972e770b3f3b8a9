#pragma once
// Marks the start-up milestones of a web view on standard output, the same way
// for our application and for the bare engine program it is compared with:
//   load-finished <unix time in ms>   the main frame has finished loading
//   first-paint <unix time in ms>     the first frame of the document is painted
// (two animation frames after the document starts: the first runs before that
// frame is painted, the second after it).

#include <webkit/webkit.h>

namespace gavelry::bench {

// Call before the web view loads anything.
void attach_startup_probe(WebKitWebView* web_view);

}  // namespace gavelry::bench
