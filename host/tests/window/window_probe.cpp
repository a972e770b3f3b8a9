// The application as the window tests start it: the real start-up routine,
// context and shell, plus a setup step that lets the test drive the window
// through commands on standard input and read answers (one JSON object per
// line) on standard output. The page's console goes to standard error.
//
//   window_probe serve          the real application, driven by commands
//   window_probe serve --data F the same in store mode, on the store file F
//   window_probe fail-context   context construction fails on its thread
//   window_probe fail-build     the shell cannot build the application
//   window_probe fail-setup     the setup step reports an error
//   window_probe fail-window    the window description cannot be made a window
//   window_probe no-thread      the context thread cannot be created

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>
#include <json-glib/json-glib.h>
#include <sys/resource.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/run.hpp"
#include "shell/gtk/gtk_app.hpp"

namespace {

using gavelry::shell::App;
using gavelry::shell::WindowParts;

// State shared by the setup step, the command handlers and the GTK callbacks. serve_setup fills
// app, the window callback fills main, and the first finished load sets loaded. The handlers use
// app and main without null checks, which holds because handle_command turns every command away
// until loaded is true.
struct Probe {
  App* app = nullptr;
  WindowParts main;
  bool loaded = false;
};

// The callbacks here are registered with null user data and reach their state through this one
// object.
Probe probe;

// Returns the builder's tree as compact text. The generator does not pretty-print unless told to,
// so the result stays on one line, as the line-based protocol needs. The caller keeps ownership of
// the builder; the root node, generator and text are released here.
std::string to_json(JsonBuilder* builder) {
  JsonNode* root = json_builder_get_root(builder);
  JsonGenerator* generator = json_generator_new();
  json_generator_set_root(generator, root);
  gchar* text = json_generator_to_data(generator, nullptr);
  std::string json(text);
  g_free(text);
  g_object_unref(generator);
  json_node_unref(root);
  return json;
}

// std::endl flushes as well as ending the line. Standard output to a pipe is block-buffered, so
// without the flush the test would wait for an answer still sitting in the buffer.
void reply(const std::string& json) {
  std::cout << json << std::endl;
}

void reply_ok() { reply(R"({"ok":true})"); }

// Goes through the builder rather than pasting strings, so quotes and line breaks in the message
// are escaped and the answer stays one valid line.
void reply_error(const std::string& message) {
  JsonBuilder* b = json_builder_new();
  json_builder_begin_object(b);
  json_builder_set_member_name(b, "ok");
  json_builder_add_boolean_value(b, FALSE);
  json_builder_set_member_name(b, "error");
  json_builder_add_string_value(b, message.c_str());
  json_builder_end_object(b);
  reply(to_json(b));
  g_object_unref(b);
}

// The argument must already be JSON text, because it is pasted in unescaped: 3 gives
// {"ok":true,"value":3}, and a string has to arrive with its quotes.
void reply_value_json(const std::string& value_json) { reply(R"({"ok":true,"value":)" + value_json + "}"); }

// Returns 0 when the window has no surface yet or the surface does not belong to the X11 backend,
// so callers can treat 0 as "no X window".
unsigned long xid_of(GtkWindow* window) {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  if (surface == nullptr || !GDK_IS_X11_SURFACE(surface)) return 0;
  return gdk_x11_surface_get_xid(surface);
}

void add_int(JsonBuilder* b, const char* name, gint64 value) {
  json_builder_set_member_name(b, name);
  json_builder_add_int_value(b, value);
}
void add_bool(JsonBuilder* b, const char* name, bool value) {
  json_builder_set_member_name(b, name);
  json_builder_add_boolean_value(b, value);
}
void add_string(JsonBuilder* b, const char* name, const char* value) {
  json_builder_set_member_name(b, name);
  // A null pointer becomes JSON null instead of dropping the member, so a test can tell an unset
  // property from an empty one.
  if (value != nullptr) {
    json_builder_add_string_value(b, value);
  } else {
    json_builder_add_null_value(b);
  }
}

// Answers with one snapshot that mixes the requested sizes, the current allocation, the window
// states and the web view's properties. Nothing is cached, so a test waiting for a state change
// has to send the command again.
void describe_window() {
  GtkWindow* window = GTK_WINDOW(probe.main.window);
  int default_width = 0, default_height = 0, min_width = 0, min_height = 0;
  gtk_window_get_default_size(window, &default_width, &default_height);
  gtk_widget_get_size_request(GTK_WIDGET(window), &min_width, &min_height);
  JsonBuilder* b = json_builder_new();
  json_builder_begin_object(b);
  add_bool(b, "ok", true);
  add_string(b, "label", probe.main.label.c_str());
  add_string(b, "title", gtk_window_get_title(window));
  add_int(b, "xid", static_cast<gint64>(xid_of(window)));
  add_int(b, "default_width", default_width);
  add_int(b, "default_height", default_height);
  add_int(b, "min_width", min_width);
  add_int(b, "min_height", min_height);
  add_int(b, "width", gtk_widget_get_width(GTK_WIDGET(window)));
  add_int(b, "height", gtk_widget_get_height(GTK_WIDGET(window)));
  add_bool(b, "resizable", gtk_window_get_resizable(window));
  add_bool(b, "decorated", gtk_window_get_decorated(window));
  add_bool(b, "deletable", gtk_window_get_deletable(window));
  add_bool(b, "visible", gtk_widget_get_visible(GTK_WIDGET(window)));
  add_bool(b, "active", gtk_window_is_active(window));
  add_bool(b, "maximized", gtk_window_is_maximized(window));
  add_bool(b, "fullscreen", gtk_window_is_fullscreen(window));
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
  // Minimized is read from the surface's toplevel state, unlike maximized and fullscreen, which
  // have window getters. A window without a surface counts as not minimized.
  const bool minimized = surface != nullptr && GDK_IS_TOPLEVEL(surface) &&
                         (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED) != 0;
  add_bool(b, "minimized", minimized);
  add_bool(b, "menubar", gtk_application_window_get_show_menubar(probe.main.window));
  // Compares pointers: true only if the web view is the window's direct child, with no container
  // between them.
  add_bool(b, "web_view_is_child", gtk_window_get_child(window) == GTK_WIDGET(probe.main.web_view));
  add_string(b, "uri", webkit_web_view_get_uri(probe.main.web_view));
  add_string(b, "page_title", webkit_web_view_get_title(probe.main.web_view));
  WebKitSettings* settings = webkit_web_view_get_settings(probe.main.web_view);
  add_bool(b, "developer_extras", webkit_settings_get_enable_developer_extras(settings));
  // The list belongs to the application, so it is counted but not freed.
  add_int(b, "windows", g_list_length(gtk_application_get_windows(probe.app->gtk_application())));
  json_builder_end_object(b);
  reply(to_json(b));
  g_object_unref(b);
}

// The menu bar as the application holds it: menus, items, their actions, the
// accelerators bound to those actions and the label-only ones.
void describe_menu() {
  GtkApplication* application = probe.app->gtk_application();
  // The menu bar is borrowed and must not be released here, unlike the linked models fetched
  // below. Without a menu bar the loop does not run and the answer holds an empty "menus" array.
  GMenuModel* bar = gtk_application_get_menubar(application);
  JsonBuilder* b = json_builder_new();
  json_builder_begin_object(b);
  add_bool(b, "ok", true);
  json_builder_set_member_name(b, "menus");
  json_builder_begin_array(b);
  for (int m = 0; bar != nullptr && m < g_menu_model_get_n_items(bar); ++m) {
    json_builder_begin_object(b);
    gchar* title = nullptr;
    // The "s" format makes the lookup succeed only for a string attribute. Otherwise the pointer
    // stays null and the member is written as null.
    g_menu_model_get_item_attribute(bar, m, G_MENU_ATTRIBUTE_LABEL, "s", &title);
    add_string(b, "title", title);
    g_free(title);
    json_builder_set_member_name(b, "sections");
    json_builder_begin_array(b);
    GMenuModel* submenu = g_menu_model_get_item_link(bar, m, G_MENU_LINK_SUBMENU);
    // Each submenu entry becomes one inner array, so "sections" is an array of arrays of items. An
    // entry that is not a section link yields an empty array, which keeps the positions aligned
    // with the model.
    for (int s = 0; submenu != nullptr && s < g_menu_model_get_n_items(submenu); ++s) {
      GMenuModel* section = g_menu_model_get_item_link(submenu, s, G_MENU_LINK_SECTION);
      json_builder_begin_array(b);
      for (int i = 0; section != nullptr && i < g_menu_model_get_n_items(section); ++i) {
        gchar *label = nullptr, *action = nullptr, *accel = nullptr;
        g_menu_model_get_item_attribute(section, i, G_MENU_ATTRIBUTE_LABEL, "s", &label);
        g_menu_model_get_item_attribute(section, i, G_MENU_ATTRIBUTE_ACTION, "s", &action);
        // This attribute only concerns what the item displays. It is reported apart from the
        // accelerators bound in the application, so that a test can compare the two.
        g_menu_model_get_item_attribute(section, i, "accel", "s", &accel);
        json_builder_begin_object(b);
        add_string(b, "label", label);
        add_string(b, "action", action);
        add_string(b, "label_accel", accel);
        // A std::string must not be built from a null pointer, so an item without an action is
        // looked up under an empty name.
        const std::string detailed = action != nullptr ? action : "";
        gchar** bound = gtk_application_get_accels_for_action(application, detailed.c_str());
        // Only the first bound accelerator is reported; an action with none gives null.
        add_string(b, "bound_accel", bound != nullptr && bound[0] != nullptr ? bound[0] : nullptr);
        g_strfreev(bound);
        json_builder_end_object(b);
        g_free(label);
        g_free(action);
        g_free(accel);
      }
      json_builder_end_array(b);
      // Following a link returns a new reference, so the section, and the submenu further down,
      // are released once their items have been written.
      if (section != nullptr) g_object_unref(section);
    }
    json_builder_end_array(b);
    if (submenu != nullptr) g_object_unref(submenu);
    json_builder_end_object(b);
  }
  json_builder_end_array(b);
  json_builder_end_object(b);
  reply(to_json(b));
  g_object_unref(b);
}

// Every shown toplevel other than the main window, with what an about dialog
// says of itself and what a file chooser is for.
void describe_dialogs() {
  JsonBuilder* b = json_builder_new();
  json_builder_begin_object(b);
  add_bool(b, "ok", true);
  json_builder_set_member_name(b, "dialogs");
  json_builder_begin_array(b);
  // The list model is owned by GTK and is not released, but each item taken from it comes with a
  // reference of its own.
  GListModel* toplevels = gtk_window_get_toplevels();
  for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
    auto* window = GTK_WINDOW(g_list_model_get_item(toplevels, i));
    if (window != GTK_WINDOW(probe.main.window) && gtk_widget_get_visible(GTK_WIDGET(window))) {
      json_builder_begin_object(b);
      add_string(b, "type", G_OBJECT_TYPE_NAME(window));
      add_bool(b, "modal", gtk_window_get_modal(window));
      add_bool(b, "transient_for_main", gtk_window_get_transient_for(window) == GTK_WINDOW(probe.main.window));
      if (GTK_IS_FILE_CHOOSER(window)) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(window);
        const GtkFileChooserAction action = gtk_file_chooser_get_action(chooser);
        add_string(b, "action", action == GTK_FILE_CHOOSER_ACTION_OPEN     ? "open"
                                : action == GTK_FILE_CHOOSER_ACTION_SAVE   ? "save"
                                                                           : "select-folder");
        add_bool(b, "select_multiple", gtk_file_chooser_get_select_multiple(chooser));
        add_string(b, "title", gtk_window_get_title(window));
        // Its accept button turns sensitive once the chooser has taken in
        // what was typed; Return before that does nothing.
        GtkWidget* accept = GTK_IS_DIALOG(window) ? gtk_dialog_get_widget_for_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT)
                                                  : nullptr;
        // False both when the button is insensitive and when the chooser has no accept button, so
        // a caller can simply poll until it turns true.
        add_bool(b, "accept_sensitive", accept != nullptr && gtk_widget_is_sensitive(accept));
      }
      if (GTK_IS_ABOUT_DIALOG(window)) {
        GtkAboutDialog* about = GTK_ABOUT_DIALOG(window);
        add_string(b, "program_name", gtk_about_dialog_get_program_name(about));
        add_string(b, "version", gtk_about_dialog_get_version(about));
        add_string(b, "comments", gtk_about_dialog_get_comments(about));
        add_string(b, "copyright", gtk_about_dialog_get_copyright(about));
        add_string(b, "website", gtk_about_dialog_get_website(about));
        add_string(b, "license", gtk_about_dialog_get_license(about));
        const char* const* authors = gtk_about_dialog_get_authors(about);
        // An about dialog without authors may return a null list, which g_strv_length does not
        // accept; it counts as 0.
        add_int(b, "authors", authors != nullptr ? g_strv_length(const_cast<gchar**>(authors)) : 0);
      }
      json_builder_end_object(b);
    }
    // Outside the condition on purpose: the reference is taken for skipped windows too, and each
    // would leak if only the described ones were released.
    g_object_unref(window);
  }
  json_builder_end_array(b);
  json_builder_end_object(b);
  reply(to_json(b));
  g_object_unref(b);
}

// Runs the text as the body of an async function, so it may use await and must use return to give
// a value. The answer is sent from the completion callback, not before this function returns. A
// command sent in the meantime may therefore be answered first.
void run_javascript(const std::string& body) {
  webkit_web_view_call_async_javascript_function(
      probe.main.web_view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        // A null result means that the call failed, for instance because the script threw, and
        // that error is set.
        if (value == nullptr) {
          reply_error(error->message);
          g_error_free(error);
          return;
        }
        // undefined has no JSON form, so a script that returns nothing is answered with null.
        char* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
        reply_value_json(json != nullptr ? json : "null");
        g_free(json);
        g_object_unref(value);
      },
      nullptr);
}

// Picks the action group by prefix and strips it, because a group knows its actions by their bare
// names: "win.zoom" becomes "zoom" in the window's group. The ok answer means the action was
// activated, not that its effect is visible yet.
void activate_action(const std::string& name) {
  GActionGroup* group = nullptr;
  std::string action;
  if (name.rfind("app.", 0) == 0) {
    group = G_ACTION_GROUP(probe.app->gtk_application());
    action = name.substr(4);
  } else if (name.rfind("win.", 0) == 0) {
    group = G_ACTION_GROUP(probe.main.window);
    action = name.substr(4);
  }
  // An unknown prefix leaves group null and ends here too, so it gets the same answer as an
  // unknown action.
  if (group == nullptr || !g_action_group_has_action(group, action.c_str())) {
    reply_error("no action " + name);
    return;
  }
  // The null parameter means that this command suits only actions that take no parameter.
  g_action_group_activate_action(group, action.c_str(), nullptr);
  reply_ok();
}

// Reading is asynchronous because another process may own the clipboard. As with run_javascript,
// the answer comes from the callback.
void clipboard_get() {
  GdkClipboard* clipboard = gtk_widget_get_clipboard(GTK_WIDGET(probe.main.window));
  gdk_clipboard_read_text_async(
      clipboard, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        GError* error = nullptr;
        char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, &error);
        if (text == nullptr) {
          reply_error(error != nullptr ? error->message : "no text on the clipboard");
          if (error != nullptr) g_error_free(error);
          return;
        }
        JsonBuilder* b = json_builder_new();
        json_builder_begin_object(b);
        add_bool(b, "ok", true);
        add_string(b, "value", text);
        json_builder_end_object(b);
        reply(to_json(b));
        g_object_unref(b);
        // The builder keeps its own copy of the string, so the clipboard text is released only
        // here, after the answer is written.
        g_free(text);
      },
      nullptr);
}

// Splits the line at its first space and keeps the remainder untouched: "js return 1 + 2;" gives
// the verb "js" and the rest "return 1 + 2;". A line without a space is all verb.
void handle_command(const std::string& line) {
  const auto space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  // Must stay ahead of the dispatch, since before the first load the main window may not be
  // recorded in probe yet.
  if (!probe.loaded) return reply_error("the page has not loaded yet");
  if (verb == "window") return describe_window();
  if (verb == "menu") return describe_menu();
  if (verb == "dialogs") return describe_dialogs();
  if (verb == "js") return run_javascript(rest);
  if (verb == "action") return activate_action(rest);
  if (verb == "clipboard-set") {
    gdk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(probe.main.window)), rest.c_str());
    return reply_ok();
  }
  if (verb == "clipboard-get") return clipboard_get();
  if (verb == "set-title") {  // sets the document's title from the page
    // The rest is inserted as a JavaScript expression, so a literal title has to be sent with its
    // quotes.
    return run_javascript("document.title = " + rest + "; return document.title;");
  }
  reply_error("unknown command " + verb);
}

// Reads one command per call on the main loop, so handlers may touch GTK directly. A closed input
// quits the application, which ties its life to the test process.
gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer) {
  // Checked before reading, so a hang-up ends the run even if a command is still unread. The other
  // side must keep the input open until it has its answers.
  if (condition & (G_IO_HUP | G_IO_ERR)) {
    g_application_quit(G_APPLICATION(probe.app->gtk_application()));
    return G_SOURCE_REMOVE;
  }
  gchar* line = nullptr;
  gsize terminator = 0;
  const GIOStatus status = g_io_channel_read_line(channel, &line, nullptr, &terminator, nullptr);
  if (status == G_IO_STATUS_EOF) {
    g_application_quit(G_APPLICATION(probe.app->gtk_application()));
    return G_SOURCE_REMOVE;
  }
  if (line != nullptr) {
    // Cuts the line ending off in place: for "window\n" the terminator is at index 6, which leaves
    // "window".
    line[terminator] = '\0';
    handle_command(line);
    g_free(line);
  }
  return G_SOURCE_CONTINUE;
}

void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer) {
  // Only the first finished load is announced; later navigations must not repeat the event among
  // the answers.
  if (event != WEBKIT_LOAD_FINISHED || probe.loaded) return;
  probe.loaded = true;
  JsonBuilder* b = json_builder_new();
  json_builder_begin_object(b);
  // This line carries "event" and no "ok", which sets it apart from the answer to a command.
  add_string(b, "event", "load-finished");
  add_string(b, "uri", webkit_web_view_get_uri(web_view));
  add_int(b, "xid", static_cast<gint64>(xid_of(GTK_WINDOW(probe.main.window))));
  json_builder_end_object(b);
  reply(to_json(b));
  g_object_unref(b);
}

// Runs as the setup step and only registers callbacks: one to capture the main window on creation,
// one to read commands. Success is returned before any command is handled.
gavelry::Result<void> serve_setup(App& app) {
  probe.app = &app;
  app.on_window_created([](const WindowParts& parts) {
    // Other windows are ignored, so probe.main cannot be replaced by one with a different label.
    if (parts.label != "main") return;
    probe.main = parts;
    WebKitSettings* settings = webkit_web_view_get_settings(parts.web_view);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    g_signal_connect(parts.web_view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  });
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input, nullptr);
  // The watch holds its own reference to the channel, so dropping this one leaves the channel
  // alive for as long as the watch.
  g_io_channel_unref(input);
  return {};
}

// Leaves the address space room for what is mapped already plus a little,
// but not for an 8 MiB thread stack.
void limit_address_space() {
  std::ifstream statm("/proc/self/statm");
  // The first number in statm is the total mapped size in pages.
  unsigned long pages = 0;
  statm >> pages;
  // With 50000 pages of 4096 bytes this is 204800000 + 2097152 = 206897152 bytes. The 2 MiB left
  // over cannot hold an 8 MiB stack, so creating the thread fails.
  const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (2u << 20);
  const rlimit rl{limit, limit};
  if (setrlimit(RLIMIT_AS, &rl) != 0) {
    std::perror("setrlimit");
    // Going on without the limit would let the thread start, and the no-thread case would no
    // longer test anything.
    std::exit(2);
  }
}

}  // namespace

// Each mode changes at most the one or two start-up fields it needs and leaves the others at their
// defaults, so the rest of the start-up is the application's own.
int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  gavelry::app::Startup startup;
  if (mode == "serve") {
    startup.setup = serve_setup;
    if (argc == 4 && std::string(argv[2]) == "--data") startup.data = argv[3];
  } else if (mode == "fail-context") {
    startup.make_context = []() -> gavelry::Result<gavelry::config::AppContext> {
      return gavelry::fail(gavelry::ErrorKind::Internal, "the embedded package version is not a semantic version");
    };
  } else if (mode == "fail-build") {
    // Builds the real context and then spoils one field, so that context construction succeeds and
    // the failure comes from the later step that uses the identifier.
    startup.make_context = [] {
      return gavelry::config::make_app_context().map([](gavelry::config::AppContext context) {
        context.config.identifier = "not an identifier";
        return context;
      });
    };
  } else if (mode == "fail-setup") {
    startup.setup = [](App&) -> gavelry::Result<void> {
      return gavelry::fail(gavelry::ErrorKind::Internal, "the setup step refused to start");
    };
  } else if (mode == "fail-window") {
    startup.make_context = [] {
      return gavelry::config::make_app_context().map([](gavelry::config::AppContext context) {
        // front() relies on the configuration describing at least one window.
        context.config.windows.front().width = 0;
        return context;
      });
    };
  } else if (mode == "no-thread") {
    // Applied last before run, so the measured size includes what the process has mapped by then.
    limit_address_space();
  } else {
    std::fprintf(stderr, "usage: %s serve|fail-context|fail-build|fail-setup|fail-window|no-thread\n", argv[0]);
    return 2;
  }
  // If run returns, main ends with status 0, so a failing exit status has to come from run itself.
  gavelry::app::run(startup);
}
