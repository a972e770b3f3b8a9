#pragma once
// The toolkit's standard about dialog with the application's name and version.

#include <gtk/gtk.h>

#include "context/app_context.hpp"

namespace gavelry::shell::gtk {

// Shows the dialog over `parent` (may be null). Only the name and the version
// are filled in; everything else stays as the toolkit leaves it.
void show_about_dialog(GtkWindow* parent, const context::PackageInfo& package);

}  // namespace gavelry::shell::gtk
