#pragma once
// The context's decoded window icon as the window's icon.

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "context/app_context.hpp"

namespace gavelry::shell::gtk {

// A texture of the image; nothing (with the reason in `error`) when its pixel
// data does not hold width x height RGBA pixels.
GdkTexture* icon_texture(const context::Image& image, std::string& error);

// Makes the texture the window's icon once the window has a surface. GTK 4
// itself only takes icons by theme name; the toplevel surface takes textures.
void set_window_icon(GtkWindow* window, GdkTexture* icon);

}  // namespace gavelry::shell::gtk
