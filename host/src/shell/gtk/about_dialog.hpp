#pragma once
// The toolkit's standard about dialog with the application's name and version.

#include <gtk/gtk.h>

#include <string>

namespace gavelry::shell::gtk {

struct AboutInfo {
  std::string name;
  std::string version;
};

// Shows the dialog over `parent` (may be null). Only the name and the version
// are filled in; everything else stays as the toolkit leaves it.
void show_about_dialog(GtkWindow* parent, const AboutInfo& about);

}  // namespace gavelry::shell::gtk
