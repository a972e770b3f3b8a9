#pragma once
// The GTK backend's application: what the setup step receives. Test programs
// of this backend use it to reach the windows and web views it creates.

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "shell/gtk/gobject_ptr.hpp"
#include "shell/shell.hpp"

namespace gavelry::shell {

struct WindowParts {
  std::string label;
  GtkApplicationWindow* window = nullptr;
  WebKitWebView* web_view = nullptr;
};

class App {
 public:
  App(GtkApplication* application, AppDescription description);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  GtkApplication* gtk_application() const { return application_.get(); }
  const AppDescription& description() const { return description_; }

  // Called for every window once its web view exists, before it loads anything.
  using WindowHook = std::function<void(const WindowParts&)>;
  void on_window_created(WindowHook hook) { window_hooks_.push_back(std::move(hook)); }

  // Creates the described windows and points their web views at the app
  // origin, before the application registers: the web process starts while
  // the rest of start-up runs. InvalidArgument, with nothing created, when a
  // description or the icon cannot be used.
  Result<void> create_windows();

  // Hands the windows to the registered application and shows them; a second
  // activation shows nothing new.
  void show_windows();

 private:
  struct Created {
    GtkApplicationWindow* window;
    const WindowDescription* description;
  };

  gtk::GObjectPtr<GtkApplication> application_;
  AppDescription description_;
  gtk::GObjectPtr<WebKitWebContext> web_context_;
  std::vector<WindowHook> window_hooks_;
  std::vector<Created> created_;
  bool windows_shown_ = false;
};

}  // namespace gavelry::shell
