#pragma once
// Downloads the page asks for (the Export buttons): the user chooses where
// the file goes in a save dialog over the window, as in any desktop program;
// cancelling the dialog cancels the download. The engine downloads what its
// network process can fetch (http, blob:, data:), not the app scheme: the page
// fetches from the app origin and downloads the answer as a blob.

#include <gtk/gtk.h>

namespace gavelry::shell::gtk {

// Asks through a save dialog, transient for `parent`, where every download of
// the default network session goes. Call once.
void save_downloads_where_the_user_chooses(GtkWindow* parent);

}  // namespace gavelry::shell::gtk
