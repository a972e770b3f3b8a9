// Gavelry's own start-up routine, context and shell, with the start-up
// milestones marked on standard output.
//
//   gavelry_startup_probe [--data STORE] [--lots-page CARDS]
//
// --lots-page opens the window on /lots instead of the dashboard, as if the
// user had last been there, and also marks when its CARDS lot cards and their
// cover thumbnails are painted (lots_page_probe.hpp).

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/run.hpp"
#include "lots_page_probe.hpp"
#include "shell/gtk/gtk_app.hpp"
#include "startup_probe.hpp"

int main(int argc, char** argv) {
  gavelry::bench::mark("main");
  gavelry::app::Startup startup;
  int lots_page_cards = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      startup.data = argv[++i];
    } else if (std::strcmp(argv[i], "--lots-page") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      lots_page_cards = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--data STORE] [--lots-page CARDS]\n", argv[0]);
      return 2;
    }
  }
  // --lots-page: the same context with the window's page changed: the
  // document is served for any path, and the page's router shows the route
  // the URL names.
  startup.make_context = [lots_page_cards]() -> gavelry::Result<gavelry::config::AppContext> {
    gavelry::Result<gavelry::config::AppContext> context = gavelry::config::make_app_context();
    if (context && lots_page_cards > 0) {
      for (auto& window : context->config.windows) window.url = "lots";
    }
    gavelry::bench::mark("context-built");
    return context;
  };
  startup.setup = [lots_page_cards](gavelry::shell::App& app) -> gavelry::Result<void> {
    gavelry::bench::mark("display-open");
    app.on_window_created([lots_page_cards](const gavelry::shell::WindowParts& parts) {
      gavelry::bench::mark("window-created");
      gavelry::bench::mark_window_steps(GTK_WIDGET(parts.window));
      gavelry::bench::attach_startup_probe(parts.web_view);
      if (lots_page_cards > 0) gavelry::bench::attach_lots_page_probe(parts.web_view, lots_page_cards);
    });
    return {};
  };
  gavelry::app::run(startup);
}
