// Another program to drag a file from, as from a file manager: a small window
// whose whole area offers one file. GTK sends it over XDND as a file list
// (text/uri-list and, where the portal is there, its file transfer).
//
//   file_drag_source TITLE FILE
//
// Writes "ready" once its window is shown, then how each drag went:
// "drag-begin", "drop-performed" when a target took the drop,
// "drag-cancelled REASON" when none did, and "drag-end".

#include <gtk/gtk.h>

#include <cstdio>

namespace {

struct Source {
  const char* title = nullptr;
  GFile* file = nullptr;
};

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

GdkContentProvider* on_prepare(GtkDragSource*, double, double, gpointer data) {
  GFile* file = static_cast<Source*>(data)->file;
  GSList files{file, nullptr};
  // A file list is what a file manager offers; the single file suits targets
  // that ask for one.
  GdkContentProvider* parts[] = {
      gdk_content_provider_new_typed(GDK_TYPE_FILE_LIST, &files),
      gdk_content_provider_new_typed(G_TYPE_FILE, file),
  };
  return gdk_content_provider_new_union(parts, G_N_ELEMENTS(parts));
}

void on_drag_begin(GtkDragSource*, GdkDrag* drag, gpointer) {
  say("drag-begin");
  g_signal_connect(drag, "dnd-finished", G_CALLBACK(+[](GdkDrag*, gpointer) { say("drop-performed"); }), nullptr);
}

gboolean on_drag_cancel(GtkDragSource*, GdkDrag*, GdkDragCancelReason reason, gpointer) {
  say(reason == GDK_DRAG_CANCEL_NO_TARGET       ? "drag-cancelled no-target"
      : reason == GDK_DRAG_CANCEL_USER_CANCELLED ? "drag-cancelled user-cancelled"
                                                 : "drag-cancelled error");
  return FALSE;
}

void on_activate(GtkApplication* application, gpointer data) {
  auto* source = static_cast<Source*>(data);
  GtkWidget* window = gtk_application_window_new(application);
  gtk_window_set_title(GTK_WINDOW(window), source->title);
  gtk_window_set_default_size(GTK_WINDOW(window), 240, 160);

  char* name = g_file_get_basename(source->file);
  GtkWidget* label = gtk_label_new(name);
  g_free(name);

  GtkDragSource* drag_source = gtk_drag_source_new();
  gtk_drag_source_set_actions(drag_source, GDK_ACTION_COPY);
  g_signal_connect(drag_source, "prepare", G_CALLBACK(on_prepare), source);
  g_signal_connect(drag_source, "drag-begin", G_CALLBACK(on_drag_begin), nullptr);
  g_signal_connect(drag_source, "drag-cancel", G_CALLBACK(on_drag_cancel), nullptr);
  g_signal_connect(drag_source, "drag-end", G_CALLBACK(+[](GtkDragSource*, GdkDrag*, gboolean, gpointer) { say("drag-end"); }),
                   nullptr);
  gtk_widget_add_controller(label, GTK_EVENT_CONTROLLER(drag_source));

  gtk_window_set_child(GTK_WINDOW(window), label);
  g_signal_connect(window, "map", G_CALLBACK(+[](GtkWidget*, gpointer) { say("ready"); }), nullptr);
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TITLE FILE\n", argv[0]);
    return 2;
  }
  Source source{argv[1], g_file_new_for_commandline_arg(argv[2])};
  // Not unique: it must not hand its window over to another copy on the bus.
  GtkApplication* application = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
  g_signal_connect(application, "activate", G_CALLBACK(on_activate), &source);
  char* no_arguments[] = {argv[0], nullptr};
  const int status = g_application_run(G_APPLICATION(application), 1, no_arguments);
  g_object_unref(application);
  g_object_unref(source.file);
  return status;
}
