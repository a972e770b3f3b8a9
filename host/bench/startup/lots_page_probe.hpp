#pragma once
// Marks, on standard output, when the lots page has shown what a user came
// for (ms since the epoch, as startup_probe.hpp's milestones):
//   cards-painted T       the first frame painted with `cards` lot cards in it
//   thumbnails-loaded T   the first frame painted after every cover thumbnail
//                         in sight has loaded and decoded (the cards' frame
//                         when no cover is in sight)
//   thumbnails-in-sight N those covers
//   settled T             a second later, when the page is left to rest
//   thumbnails-fetched N  cover thumbnails loaded by then, in sight or not
//   covers N              cover images on the page
// then, half a second later, scrolls through every card, and marks
//   scrolled T            a second after every cover has loaded
//   thumbnails-fetched-scrolled N
// or "lots-page-failed REASON" when a cover image fails to load.

#include <webkit/webkit.h>

namespace gavelry::bench {

// Call before the web view loads anything.
void attach_lots_page_probe(WebKitWebView* web_view, int cards);

}  // namespace gavelry::bench
