/*
 * Builds the desktop shell's description out of the application context. describe_for_shell makes
 * the app-origin handler first, then fills in the identity, windows, menu bar and icon, and last
 * wraps the handler as the shell's answer. The other two functions are its conversions, one for a
 * window and one for the handler.
 */
#include "app/shell_description.hpp"

#include <string>
#include <utility>

#include "app/app_handler.hpp"
#include "shell/default_menu.hpp"

namespace gavelry::app {

// Copied field by field: a field added to both window types reaches the shell only once it gets a
// line here.
shell::WindowDescription shell_window(const config::WindowDescription& window) {
  shell::WindowDescription out;
  out.label = window.label;
  out.create = window.create;
  out.url = window.url;
  out.title = window.title;
  out.width = window.width;
  out.height = window.height;
  out.min_width = window.min_width;
  out.min_height = window.min_height;
  out.resizable = window.resizable;
  out.closable = window.closable;
  out.decorations = window.decorations;
  out.fullscreen = window.fullscreen;
  out.maximized = window.maximized;
  out.visible = window.visible;
  out.focus = window.focus;
  out.devtools = window.devtools;
  return out;
}

shell::AnswerRequest answer_inline(serve::AppOriginHandler handler) {
  // The closure owns the handler, and the reply is made before the call returns, so a slow handler
  // holds up the caller.
  return [handler = std::move(handler)](serve::Request request, shell::Reply reply) { reply(handler(request)); };
}

Result<shell::AppDescription> describe_for_shell(const config::AppContext& context) {
  Result<serve::AppOriginHandler> handler = make_app_origin_handler(context);
  // Leaves before anything is filled in, so a caller never gets a description without an answer.
  if (!handler) return fail(std::move(handler.error()));

  shell::AppDescription description;
  description.identifier = context.config.identifier;
  description.name = context.package_info.name;
  description.version = context.package_info.version.to_string();
  description.scheme = std::string(config::kAppScheme);
  description.origin = std::string(config::kAppOrigin);
  for (const config::WindowDescription& window : context.config.windows) {
    description.windows.push_back(shell_window(window));
  }
  description.menu_bar = shell::default_menu_bar(context.package_info.name);
  const config::Image& icon = context.default_window_icon;
  description.window_icon = shell::Image{icon.rgba, icon.width, icon.height};
  // The page is dark; a light menu bar above it would split the window in two.
  description.prefer_dark = true;
  // Moves the handler out of the result; nothing after this may use it.
  description.answer = answer_inline(std::move(*handler));
  return description;
}

}  // namespace gavelry::app
