// Gavelry's own start-up routine, context and shell, with the start-up
// milestones marked on standard output.

#include "app/run.hpp"
#include "shell/gtk/gtk_app.hpp"
#include "startup_probe.hpp"

int main() {
  gavelry::app::Startup startup;
  startup.setup = [](gavelry::shell::App& app) -> gavelry::Result<void> {
    app.on_window_created([](const gavelry::shell::WindowParts& parts) {
      gavelry::bench::attach_startup_probe(parts.web_view);
    });
    return {};
  };
  gavelry::app::run(startup);
}
