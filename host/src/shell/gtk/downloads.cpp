#include "shell/gtk/downloads.hpp"

#include <webkit/webkit.h>

#include "shell/gtk/gobject_ptr.hpp"

namespace gavelry::shell::gtk {
namespace {

// The dialog runs while the download waits (WebKitGTK lets decide-destination
// answer later); it holds a reference to the download until then.
struct PendingSave {
  GObjectPtr<WebKitDownload> download;
};

void on_save_chosen(GtkDialog* dialog, int response, gpointer data) {
  auto* pending = static_cast<PendingSave*>(data);
  WebKitDownload* download = pending->download.get();
  GObjectPtr<GFile> file;
  if (response == GTK_RESPONSE_ACCEPT) file = adopt(gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog)));
  gchar* path = file ? g_file_get_path(file.get()) : nullptr;
  if (path != nullptr) {
    // The dialog has asked before replacing a file.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, path);  // a path, not a URI, in WebKitGTK 6
    g_free(path);
  } else {
    webkit_download_cancel(download);
  }
  delete pending;
  gtk_window_destroy(GTK_WINDOW(dialog));
}

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested_name, gpointer parent) {
  // GtkFileChooserDialog rather than the native chooser: it stays in this
  // process, over this window, whatever portal the desktop runs.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Save As", GTK_WINDOW(parent), GTK_FILE_CHOOSER_ACTION_SAVE,
                                                  "_Cancel", GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT,
                                                  nullptr);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested_name);
  if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
    GObjectPtr<GFile> folder = adopt(g_file_new_for_path(documents));
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder.get(), nullptr);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  auto* pending = new PendingSave{GObjectPtr<WebKitDownload>(WEBKIT_DOWNLOAD(g_object_ref(download)))};
  g_signal_connect(dialog, "response", G_CALLBACK(on_save_chosen), pending);
  gtk_window_present(GTK_WINDOW(dialog));
  return TRUE;  // the destination comes when the user has chosen
}

void on_download_started(WebKitNetworkSession*, WebKitDownload* download, gpointer parent) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), parent);
}

}  // namespace

void save_downloads_where_the_user_chooses(GtkWindow* parent) {
  g_signal_connect(webkit_network_session_get_default(), "download-started", G_CALLBACK(on_download_started), parent);
}

}  // namespace gavelry::shell::gtk
