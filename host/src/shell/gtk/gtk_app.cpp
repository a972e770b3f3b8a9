#include "shell/gtk/gtk_app.hpp"

#include <set>
#include <string>
#include <utility>

#include "shell/fatal.hpp"
#include "shell/gtk/memory_policy.hpp"
#include "shell/gtk/downloads.hpp"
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
  const App& app = *static_cast<Running*>(data)->app;
  const AppDescription& description = app.description();
  gtk::install_menu_bar(app.gtk_application(), description.menu_bar, {description.name, description.version});
}

void on_activate(GApplication*, gpointer data) {
  auto* running = static_cast<Running*>(data);
  if (running->setup) {
    const SetupStep setup = std::exchange(running->setup, nullptr);
    if (const Result<void> set_up = setup(*running->app); !set_up) setup_failed(set_up.error().message);
  }
  if (const Result<void> created = running->app->create_windows(); !created) setup_failed(created.error().message);
}

}  // namespace

App::App(GtkApplication* application, AppDescription description)
    : application_(application), description_(std::move(description)) {}

Result<void> App::create_windows() {
  if (windows_created_) return {};  // a second activation shows nothing new
  windows_created_ = true;

  std::set<std::string> labels;
  for (const WindowDescription& window : description_.windows) {
    if (Result<void> usable = gtk::check_window_description(window); !usable) return usable;
    if (!labels.insert(window.label).second) {
      return fail(ErrorKind::InvalidArgument, "two windows have the label \"" + window.label + "\"");
    }
  }

  Result<gtk::GObjectPtr<GdkTexture>> icon = gtk::icon_texture(description_.window_icon);
  if (!icon) return fail(std::move(icon.error()));

  // One web context for the application; the scheme is registered before any
  // web view loads.
  web_context_ = gtk::adopt(webkit_web_context_new());
  gtk::register_app_scheme(web_context_.get(), description_.scheme.c_str(), description_.answer);

  for (const WindowDescription& window : description_.windows) {
    if (!window.create) continue;
    const gtk::CreatedWindow created = gtk::create_window(application_.get(), window, web_context_.get(), icon->get());
    const WindowParts parts{window.label, created.window, created.web_view};
    for (const WindowHook& hook : window_hooks_) hook(parts);
    // Downloads open a save dialog over the first window.
    if (!downloads_hooked_) gtk::save_downloads_where_the_user_chooses(GTK_WINDOW(created.window));
    downloads_hooked_ = true;
    webkit_web_view_load_uri(created.web_view, gtk::start_url(description_.origin, window).c_str());
    gtk::show_window(GTK_WINDOW(created.window), window);
  }
  return {};
}

void prepare_process() {
  gtk::return_large_blocks_promptly();
  gtk::paint_page_content_on_the_cpu();
}

Result<void> run(AppDescription description, SetupStep setup) {
  if (!g_application_id_is_valid(description.identifier.c_str())) {
    return fail(ErrorKind::InvalidArgument, "\"" + description.identifier + "\" is not a valid application identifier");
  }

  // Checked here: GTK's own start-up would end the process with status 1.
  if (!gtk_init_check()) setup_failed("cannot open display");
  if (description.prefer_dark) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  }

  g_set_application_name(description.name.c_str());
  // Each start is an application of its own: no single-instance negotiation.
  GtkApplication* application = gtk_application_new(description.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
  App app(application, std::move(description));
  Running running{&app, std::move(setup)};
  g_signal_connect(application, "startup", G_CALLBACK(on_startup), &running);
  g_signal_connect(application, "activate", G_CALLBACK(on_activate), &running);
  g_application_run(G_APPLICATION(application), 0, nullptr);
  // The last window is gone or the user quit: the application has exited.
  return {};
}

}  // namespace gavelry::shell
