#include "shell/gtk/gtk_app.hpp"

#include <cstdlib>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>

#include "serve/app_handler.hpp"
#include "shell/fatal.hpp"
#include "shell/gtk/main_window.hpp"
#include "shell/gtk/menu_bar.hpp"
#include "shell/gtk/scheme_bridge.hpp"
#include "shell/gtk/window_icon.hpp"

namespace gavelry::shell {
namespace {

struct Running {
  App* app;
  SetupStep setup;
};

[[noreturn]] void setup_failed(std::string_view error) { fatal("Failed to setup app: " + std::string(error)); }

void on_startup(GApplication*, gpointer data) {
  auto* running = static_cast<Running*>(data);
  gtk::install_menu_bar(running->app->gtk_application(), running->app->context().package_info);
}

void on_activate(GApplication*, gpointer data) {
  auto* running = static_cast<Running*>(data);
  if (running->setup) {
    SetupStep setup = std::move(running->setup);
    running->setup = nullptr;
    SetupResult result;
    try {
      result = setup(*running->app);
    } catch (const std::exception& error) {
      result = error.what();
    }
    if (result) setup_failed(*result);
  }
  try {
    running->app->create_windows();
  } catch (const std::exception& error) {
    setup_failed(error.what());
  }
}

}  // namespace

App::App(GtkApplication* application, context::AppContext context, serve::AppOriginHandler handler)
    : application_(application), context_(std::move(context)), handler_(std::move(handler)) {}

void App::create_windows() {
  if (windows_created_) return;  // a second activation shows nothing new
  windows_created_ = true;

  std::set<std::string> labels;
  for (const context::WindowDescription& description : context_.config.windows) {
    if (const std::string problem = gtk::window_description_problem(description); !problem.empty()) {
      throw std::runtime_error(problem);
    }
    if (!labels.insert(description.label).second) {
      throw std::runtime_error("two windows have the label \"" + description.label + "\"");
    }
  }

  std::string icon_error;
  gtk::GObjectPtr<GdkTexture> icon = gtk::adopt(gtk::icon_texture(context_.default_window_icon, icon_error));
  if (!icon) throw std::runtime_error(icon_error);

  // One web context for the application; the scheme is registered before any
  // web view loads.
  web_context_ = gtk::adopt(webkit_web_context_new());
  gtk::register_app_scheme(web_context_.get(), std::string(context::kAppScheme).c_str(),
                           [this](const serve::Request& request) { return handler_(request); });

  for (const context::WindowDescription& description : context_.config.windows) {
    if (!description.create) continue;
    const gtk::CreatedWindow created =
        gtk::create_window(application_.get(), description, web_context_.get(), icon.get());
    const WindowParts parts{description.label, created.window, created.web_view};
    for (const WindowHook& hook : window_hooks_) hook(parts);
    webkit_web_view_load_uri(created.web_view, gtk::start_url(context::kAppOrigin, description).c_str());
    gtk::show_window(GTK_WINDOW(created.window), description);
  }
}

BuildError build_and_run(Builder builder, context::AppContext context) {
  std::optional<serve::AppOriginHandler> handler;
  try {
    handler.emplace(serve::make_app_origin_handler(context));
  } catch (const std::exception& error) {
    return BuildError{error.what()};
  }
  const std::string& identifier = context.config.identifier;
  if (!g_application_id_is_valid(identifier.c_str())) {
    return BuildError{"\"" + identifier + "\" is not a valid application identifier"};
  }

  // Checked here: GTK's own start-up would end the process with status 1.
  if (!gtk_init_check()) setup_failed("cannot open display");

  g_set_application_name(context.package_info.name.c_str());
  // Each start is an application of its own: no single-instance negotiation.
  GtkApplication* application = gtk_application_new(identifier.c_str(), G_APPLICATION_NON_UNIQUE);
  App app(application, std::move(context), std::move(*handler));
  Running running{&app, std::move(builder.setup)};
  g_signal_connect(application, "startup", G_CALLBACK(on_startup), &running);
  g_signal_connect(application, "activate", G_CALLBACK(on_activate), &running);
  g_application_run(G_APPLICATION(application), 0, nullptr);
  // The last window is gone or the user quit: the application has exited.
  std::exit(0);
}

}  // namespace gavelry::shell
