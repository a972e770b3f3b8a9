/*
 * Wraps decoded RGBA pixels in a GdkTexture and puts that texture on the window's toplevel
 * surface. The window keeps the texture itself and sets it again at each realize, because
 * realizing is what creates the surface.
 */
#include "shell/gtk/window_icon.hpp"

#include <string>

namespace gavelry::shell::gtk {
namespace {

void apply_icon(GtkWindow* window, GdkTexture* icon) {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  if (surface == nullptr || !GDK_IS_TOPLEVEL(surface)) return;
  GList icons{icon, nullptr, nullptr};
  gdk_toplevel_set_icon_list(GDK_TOPLEVEL(surface), &icons);
}

}  // namespace

Result<GObjectPtr<GdkTexture>> icon_texture(const Image& image) {
  // Widened before multiplying: in 32 bits 65536 x 65536 would wrap to 0. A 2 x 3 icon needs 24
  // bytes.
  const std::size_t expected = std::size_t{image.width} * image.height * 4;
  if (image.width == 0 || image.height == 0 || image.rgba.size() != expected) {
    return fail(ErrorKind::InvalidArgument, "the window icon holds " + std::to_string(image.rgba.size()) +
                                                " bytes, not " + std::to_string(image.width) + " x " +
                                                std::to_string(image.height) + " RGBA pixels");
  }
  // Not copied: the description promises the pixels outlive the application.
  GBytes* bytes = g_bytes_new_static(image.rgba.data(), image.rgba.size());
  GdkTexture* texture = gdk_memory_texture_new(static_cast<int>(image.width), static_cast<int>(image.height),
                                               GDK_MEMORY_R8G8B8A8, bytes, std::size_t{image.width} * 4);
  // The texture holds its own reference to the bytes.
  g_bytes_unref(bytes);
  return adopt(texture);
}

void set_window_icon(GtkWindow* window, GdkTexture* icon) {
  // The window owns this reference, so the handler finds the texture after the caller has dropped
  // its own.
  g_object_set_data_full(G_OBJECT(window), "gavelry-icon", g_object_ref(icon), g_object_unref);
  // After GTK's own realize handler, which sets the icon from the theme.
  g_signal_connect_after(window, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                           auto* texture = static_cast<GdkTexture*>(g_object_get_data(G_OBJECT(widget), "gavelry-icon"));
                           apply_icon(GTK_WINDOW(widget), texture);
                         }),
                         nullptr);
  // An already realized window would not emit the signal now.
  if (gtk_widget_get_realized(GTK_WIDGET(window))) apply_icon(window, icon);
}

}  // namespace gavelry::shell::gtk
