#pragma once
// What the desktop shell is handed: the application context turned into the
// shell's own description, with the app-origin handler answering requests.

#include "config/app_context.hpp"
#include "core/result.hpp"
#include "serve/request_handler.hpp"
#include "shell/shell.hpp"

namespace gavelry::app {

// The window as the shell takes it. Maximizable, minimizable and zoom hotkeys
// are not passed on: no backend acts on them.
shell::WindowDescription shell_window(const config::WindowDescription& window);

// Answers each request at once, on the calling thread, with the handler's answer.
shell::AnswerRequest answer_inline(serve::AppOriginHandler handler);

// The whole description; fails when no request handler can be made.
Result<shell::AppDescription> describe_for_shell(const config::AppContext& context);

}  // namespace gavelry::app
