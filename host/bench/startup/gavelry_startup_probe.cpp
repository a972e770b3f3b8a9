// Gavelry's own start-up routine, context and shell, with the start-up
// milestones marked on standard output.
//
//   gavelry_startup_probe [--data STORE]

#include <cstring>

#include "app/run.hpp"
#include "shell/gtk/gtk_app.hpp"
#include "startup_probe.hpp"

int main(int argc, char** argv) {
  gavelry::app::Startup startup;
  if (argc == 3 && std::strcmp(argv[1], "--data") == 0) startup.data = argv[2];
  startup.setup = [](gavelry::shell::App& app) -> gavelry::Result<void> {
    app.on_window_created([](const gavelry::shell::WindowParts& parts) {
      gavelry::bench::attach_startup_probe(parts.web_view);
    });
    return {};
  };
  gavelry::app::run(startup);
}
