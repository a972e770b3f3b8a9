#pragma once
// The application's decoded window icon as the window's icon.

#include <gtk/gtk.h>

#include "core/result.hpp"
#include "shell/gtk/gobject_ptr.hpp"
#include "shell/shell.hpp"

namespace gavelry::shell::gtk {

// A texture of the image; InvalidArgument when its pixel data does not hold
// width x height RGBA pixels.
Result<GObjectPtr<GdkTexture>> icon_texture(const Image& image);

// Makes the texture the window's icon once the window has a surface. GTK 4
// itself only takes icons by theme name; the toplevel surface takes textures.
void set_window_icon(GtkWindow* window, GdkTexture* icon);

}  // namespace gavelry::shell::gtk
