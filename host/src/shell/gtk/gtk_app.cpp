#include "shell/gtk/gtk_app.hpp"

#include <set>
#include <string>
#include <utility>

#include "shell/fatal.hpp"
#include "shell/gtk/downloads.hpp"
#include "shell/gtk/main_window.hpp"
#include "shell/gtk/memory_policy.hpp"
#include "shell/gtk/navigation_policy.hpp"
#include "shell/gtk/render_policy.hpp"
#include "shell/gtk/menu_bar.hpp"
#include "shell/gtk/scheme_bridge.hpp"
#include "shell/gtk/window_icon.hpp"

namespace gavelry::shell {
namespace {

[[noreturn]] void setup_failed(std::string_view error) { fatal("Failed to setup app: " + std::string(error)); }

void on_startup(GApplication*, gpointer data) {
  const App& app = *static_cast<App*>(data);
  const AppDescription& description = app.description();
  gtk::install_menu_bar(app.gtk_application(), description.menu_bar, {description.name, description.version});
}

void on_activate(GApplication*, gpointer data) { static_cast<App*>(data)->show_windows(); }

}  // namespace

App::App(GtkApplication* application, AppDescription description)
    : application_(application), description_(std::move(description)) {}

Result<void> App::create_windows() {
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
    const gtk::CreatedWindow created = gtk::create_window(window, web_context_.get(), icon->get());
    gtk::keep_navigation_in_app(created.web_view, description_.origin);
    const WindowParts parts{window.label, created.window, created.web_view};
    for (const WindowHook& hook : window_hooks_) hook(parts);
    // Downloads open a save dialog over the first window.
    if (created_.empty()) gtk::save_downloads_where_the_user_chooses(GTK_WINDOW(created.window));
    webkit_web_view_load_uri(created.web_view, gtk::start_url(description_.origin, window).c_str());
    created_.push_back({created.window, &window});
  }
  return {};
}

void App::show_windows() {
  if (std::exchange(windows_shown_, true)) return;
  if (description_.before_show) description_.before_show();
  for (const Created& created : created_) {
    // The window takes the application's menu bar and accelerators from here on.
    gtk_window_set_application(GTK_WINDOW(created.window), application_.get());
    gtk::show_window(GTK_WINDOW(created.window), *created.description);
  }
}

void prepare_process() {
  gtk::return_large_blocks_promptly();
  gtk::paint_page_content_on_the_cpu();
  gtk::draw_the_window_without_software_gl();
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
  if (setup) {
    if (const Result<void> set_up = setup(app); !set_up) setup_failed(set_up.error().message);
  }
  // The pages start loading now; the windows show once the application is up.
  if (const Result<void> created = app.create_windows(); !created) setup_failed(created.error().message);
  g_signal_connect(application, "startup", G_CALLBACK(on_startup), &app);
  g_signal_connect(application, "activate", G_CALLBACK(on_activate), &app);
  g_application_run(G_APPLICATION(application), 0, nullptr);
  // The last window is gone or the user quit: the application has exited.
  return {};
}

}  // namespace gavelry::shell
