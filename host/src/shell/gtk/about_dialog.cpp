/*
 * Builds a new modal about dialog on each call and presents it without waiting for the user.
 */
#include "shell/gtk/about_dialog.hpp"

namespace gavelry::shell::gtk {

void show_about_dialog(GtkWindow* parent, const AboutInfo& about) {
  GtkWidget* dialog = gtk_about_dialog_new();
  GtkAboutDialog* about_dialog = GTK_ABOUT_DIALOG(dialog);
  gtk_about_dialog_set_program_name(about_dialog, about.name.c_str());
  gtk_about_dialog_set_version(about_dialog, about.version.c_str());
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  // Closing then destroys the dialog; hidden ones would pile up, since no pointer to it is kept.
  gtk_window_set_hide_on_close(GTK_WINDOW(dialog), FALSE);
  if (parent != nullptr) gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace gavelry::shell::gtk
