// Desktop pieces that need no display: the default menu bar and its GTK
// mapping, the start URL, window descriptions, the context thread and what
// the shell is handed.

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <pthread.h>

#include <cctype>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/context_thread.hpp"
#include "app/run.hpp"
#include "app/app_handler.hpp"
#include "app/shell_description.hpp"
#include "app/store_mode.hpp"
#include "app/window_store_opening.hpp"
#include "app/worker_pool.hpp"
#include "shell/default_menu.hpp"
#include "shell/gtk/main_window.hpp"
#include "shell/gtk/memory_policy.hpp"
#include "shell/gtk/render_policy.hpp"
#include "shell/gtk/menu_bar.hpp"
#include "shell/navigation.hpp"

namespace gavelry {
namespace {

// A test name from free text: letters and digits kept, the rest as "_".
std::string test_name(const std::string& text) {
  // googletest allows only letters, digits and underscores in parameter names, so
  // "/settings?tab=2" becomes "_settings_tab_2". The cast matters because isalnum is undefined for
  // negative char values.
  std::string name;
  for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// The rows that begin with the origin's text but continue the host name, "localhost.example.com"
// and "localhostile", rule out a bare prefix comparison: after the origin must come the end, a
// slash or a query. A blob address is judged by the origin written inside it, and of the about:
// pages listed only about:blank stays.
TEST(Navigation, TheWindowStaysOnTheApp) {
  const std::string origin = "gavelry://localhost";
  const std::vector<std::pair<std::string, bool>> cases = {
      {"gavelry://localhost", true},
      {"gavelry://localhost/", true},
      {"gavelry://localhost/lots?status=LIVE#top", true},
      {"gavelry://localhost?x=1", true},
      {"blob:gavelry://localhost/0b5c1f1e-7c1a-4c43-9d5e-3c9a0e0f4a11", true},
      {"about:blank", true},
      {"file:///home/ann/Pictures/crate.jpg", false},
      {"https://example.com/", false},
      {"gavelry://localhost.example.com/", false},
      {"gavelry://localhostile/", false},
      {"blob:https://example.com/0b5c", false},
      {"data:text/html,<h1>hi</h1>", false},
      {"about:srcdoc", false},
      {"", false},
  };
  for (const auto& [uri, stays] : cases) EXPECT_EQ(shell::stays_in_app(origin, uri), stays) << uri;
  // An empty origin is a prefix of every address, so it needs a check of its own.
  EXPECT_FALSE(shell::stays_in_app("", "gavelry://localhost/")) << "no origin: nothing is the app";
}

// Each menu is flattened into one string, so a single comparison covers titles, labels, separators
// and their order. The labels keep their "&" markers, and "Help:" with nothing after it is a menu
// without items.
TEST(DefaultMenuBar, HasTheMenusAndItemsInOrder) {
  const auto menus = shell::default_menu_bar("Gavelry");
  std::vector<std::string> outline;
  for (const auto& menu : menus) {
    std::string line = menu.title + ":";
    for (const auto& item : menu.items) line += " " + (item.separator() ? std::string("-") : item.label);
    outline.push_back(line);
  }
  EXPECT_EQ(outline, (std::vector<std::string>{
                         "Gavelry: About Gavelry - Services - Hide Gavelry Hide Others - Quit Gavelry",
                         "File: C&lose Window",
                         "Edit: Undo Redo - Cu&t &Copy &Paste Select &All",
                         "View: Toggle Full Screen",
                         "Window: &Minimize Zoom - C&lose Window",
                         "Help:",
                     }));
  // The outline holds only titles and labels, so the kinds of the last two menus are checked by
  // position.
  EXPECT_EQ(menus[4].kind, shell::MenuKind::Window);
  EXPECT_EQ(menus[5].kind, shell::MenuKind::Help);
}

// One row of the shortcut table: the role to look up in the default menu bar and the accelerator
// text GTK should be given for it.
struct AcceleratorCase {
  shell::MenuRole role;
  const char* accel;  // "" for none
};

// Needs no set-up; it exists to give the parameterised test its suite name and the type that
// GetParam() returns.
class MenuShortcuts : public testing::TestWithParam<AcceleratorCase> {};

// Searches the whole menu bar for the row's role. Only the first item with that role is compared,
// then the test returns; getting past both loops means that no menu offers the role, which is a
// failure too.
TEST_P(MenuShortcuts, MapToGtkAccelerators) {
  const auto menus = shell::default_menu_bar("Gavelry");
  for (const auto& menu : menus) {
    for (const auto& item : menu.items) {
      if (item.role != GetParam().role) continue;
      // An item without a shortcut counts as "", which is what the rows for About and Zoom expect.
      EXPECT_EQ(item.shortcut ? shell::gtk::accelerator(*item.shortcut) : "", GetParam().accel) << item.label;
      return;
    }
  }
  FAIL() << "no such item";
}

using shell::MenuRole;

// Supplies the readable suffix of each generated test name. The switch has no default, so a
// compiler that warns about unhandled enumerators points at a role added later; until then the
// fallback still gives a valid name, such as "role_15" for the value 15.
std::string role_name(MenuRole role) {
  switch (role) {
    case MenuRole::About: return "About";
    case MenuRole::Services: return "Services";
    case MenuRole::Hide: return "Hide";
    case MenuRole::HideOthers: return "HideOthers";
    case MenuRole::Quit: return "Quit";
    case MenuRole::CloseWindow: return "CloseWindow";
    case MenuRole::Undo: return "Undo";
    case MenuRole::Redo: return "Redo";
    case MenuRole::Cut: return "Cut";
    case MenuRole::Copy: return "Copy";
    case MenuRole::Paste: return "Paste";
    case MenuRole::SelectAll: return "SelectAll";
    case MenuRole::ToggleFullScreen: return "ToggleFullScreen";
    case MenuRole::Minimize: return "Minimize";
    case MenuRole::Zoom: return "Zoom";
  }
  return "role_" + std::to_string(static_cast<int>(role));
}

// The suffix comes from the role alone and googletest requires unique names within a suite, so a
// role can have only one row here.
INSTANTIATE_TEST_SUITE_P(
    Items, MenuShortcuts,
    testing::Values(AcceleratorCase{MenuRole::About, ""}, AcceleratorCase{MenuRole::Hide, "<Control>h"},
                    AcceleratorCase{MenuRole::HideOthers, "<Control><Alt>h"},
                    AcceleratorCase{MenuRole::Quit, "<Control>q"}, AcceleratorCase{MenuRole::CloseWindow, "<Control>w"},
                    AcceleratorCase{MenuRole::Undo, "<Control>z"}, AcceleratorCase{MenuRole::Redo, "<Control><Shift>z"},
                    AcceleratorCase{MenuRole::Cut, "<Control>x"}, AcceleratorCase{MenuRole::Copy, "<Control>c"},
                    AcceleratorCase{MenuRole::Paste, "<Control>v"}, AcceleratorCase{MenuRole::SelectAll, "<Control>a"},
                    // Control and Meta; Meta is dropped as on macOS
                    AcceleratorCase{MenuRole::ToggleFullScreen, "<Control>f"},
                    AcceleratorCase{MenuRole::Minimize, "<Control>m"}, AcceleratorCase{MenuRole::Zoom, ""}),
    [](const auto& info) { return role_name(info.param.role); });

// GTK marks the mnemonic letter with an underscore where the menu description uses "&". A doubled
// "&&" is a literal ampersand and comes out as one, an underscore already in the text is doubled
// so that GTK shows it, and an "&" at the very end has no letter to mark and stays.
TEST(MenuLabels, MnemonicMarkersBecomeUnderscores) {
  EXPECT_EQ(shell::gtk::mnemonic_label("Cu&t"), "Cu_t");
  EXPECT_EQ(shell::gtk::mnemonic_label("Select &All"), "Select _All");
  EXPECT_EQ(shell::gtk::mnemonic_label("Salt && Pepper"), "Salt & Pepper");
  EXPECT_EQ(shell::gtk::mnemonic_label("snake_case"), "snake__case");
  EXPECT_EQ(shell::gtk::mnemonic_label("trailing&"), "trailing&");
  EXPECT_EQ(shell::label_without_mnemonic("C&lose Window"), "Close Window");
}

// HideOthers has an accelerator in the table above and still no action, so the two mappings have
// to be looked up separately. The "win." prefix addresses an action that belongs to the window
// rather than to the application.
TEST(MenuRoles, ServicesAndHideOthersHaveNoGtkAction) {
  EXPECT_FALSE(shell::gtk::action_for(MenuRole::Services));
  EXPECT_FALSE(shell::gtk::action_for(MenuRole::HideOthers));
  EXPECT_EQ(shell::gtk::action_for(MenuRole::Zoom), "win.zoom");
}

// A page as the window description names it, and the full address the window should load for it.
struct StartUrlCase {
  const char* page;
  const char* url;
};

class StartUrl : public testing::TestWithParam<StartUrlCase> {};

// Only a page that is exactly "index.html" shortens to the bare origin; "docs/index.html" keeps
// its file name. A slash is put in when the page lacks one, so "lots" and "/settings?tab=2" both
// end up with exactly one after the host.
TEST_P(StartUrl, JoinsTheStartPageToTheOrigin) {
  shell::WindowDescription description;
  description.url = GetParam().page;
  EXPECT_EQ(shell::gtk::start_url("gavelry://localhost", description), GetParam().url);
}

// The names are made from the pages, so two pages that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Pages, StartUrl,
                         testing::Values(StartUrlCase{"index.html", "gavelry://localhost"},
                                         StartUrlCase{"lots", "gavelry://localhost/lots"},
                                         StartUrlCase{"/settings?tab=2", "gavelry://localhost/settings?tab=2"},
                                         StartUrlCase{"docs/index.html", "gavelry://localhost/docs/index.html"}),
                         [](const auto& info) { return test_name(info.param.page); });

// "" when the description can be made a window, else why not.
std::string problem_of(const shell::WindowDescription& description) {
  const Result<void> usable = shell::gtk::check_window_description(description);
  // The error is read only on the failing branch, as a successful result holds none.
  return usable ? "" : usable.error().message;
}

// Sends the real configuration through the same conversion the shell gets, so an edit that leaves
// the main window without a usable label or size fails here.
TEST(WindowDescriptions, TheContextsMainWindowIsUsable) {
  const auto context = config::make_app_context().value();
  ASSERT_EQ(context.config.windows.size(), 1u);
  EXPECT_EQ(problem_of(app::shell_window(context.config.windows[0])), "");
}

// One description is spoilt and repaired a field at a time, and the order matters: each expected
// message appears only because the earlier fault has been put right. The width is never set, so
// its default has to be usable.
TEST(WindowDescriptions, UnusableOnesAreNamed) {
  shell::WindowDescription description;
  description.label = "";
  EXPECT_EQ(problem_of(description), "a window has an empty label");
  description.label = "main";
  description.height = 0;
  EXPECT_EQ(problem_of(description), "window \"main\" has no usable size");
  description.height = 600;
  description.min_width = -5;
  EXPECT_EQ(problem_of(description), "window \"main\" has no usable minimum size");
}

// The body writes to locals of this test, which are read without a lock straight after the call.
// That works only because run_on_thread returns after the body has finished.
TEST(ContextThread, RunsWithItsNameAndExactly8MiBOfStack) {
  std::string name;
  std::size_t stack = 0;
  bool on_other_thread = false;
  const pthread_t caller = pthread_self();
  const auto ran = app::run_on_thread(app::kContextThreadName, app::kContextThreadStackSize, [&] {
    // Linux limits a thread name to 16 bytes with its terminator, and "gen-app-context" has 15
    // characters, so it just fits; a longer name could not be set.
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name = buffer;
    pthread_attr_t attributes;
    // Reads the attributes of the running thread, so the size checked is the one really in force
    // and not merely the one requested. The attributes filled in here have to be destroyed
    // afterwards.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    // pthread_t is an opaque type, so it is compared with pthread_equal and not with ==.
    on_other_thread = !pthread_equal(caller, pthread_self());
  });
  ASSERT_TRUE(ran) << ran.error().message;
  EXPECT_TRUE(on_other_thread);
  EXPECT_EQ(name, "gen-app-context");
  EXPECT_EQ(stack, 8u * 1024 * 1024);
}

// A thread that cannot be started must come back as an error result with a message, and the body
// must not run on the calling thread instead.
TEST(ContextThread, ReportsWhenTheThreadCannotBeCreated) {
  bool ran = false;
  // 2 to the power of 62 bytes is far more than a process can map, so creation fails on every
  // machine. The shift starts from a size_t because an int is too narrow for it.
  const auto started = app::run_on_thread("too-big", std::size_t{1} << 62, [&] { ran = true; });
  ASSERT_FALSE(started);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(started.error().message.empty());
  EXPECT_EQ(started.error().kind, ErrorKind::System);
}

// A field the conversion forgets keeps its default and fails its check below. The four sizes are
// all different, so a width copied into a height, or a minimum into a size, shows as well. A field
// added to both descriptions needs a line in each half.
TEST(ShellDescription, CarriesEveryWindowFieldTheShellActsOn) {
  config::WindowDescription window;  // every field away from both defaults
  window.label = "second";
  window.create = false;
  window.url = "lots";
  window.title = "Lots";
  window.width = 1001;
  window.height = 702;
  window.min_width = 503;
  window.min_height = 404;
  window.resizable = false;
  window.closable = false;
  window.decorations = false;
  window.fullscreen = true;
  window.maximized = true;
  window.visible = false;
  window.focus = false;
  window.devtools = true;

  const shell::WindowDescription shown = app::shell_window(window);
  EXPECT_EQ(shown.label, "second");
  EXPECT_FALSE(shown.create);
  EXPECT_EQ(shown.url, "lots");
  EXPECT_EQ(shown.title, "Lots");
  EXPECT_EQ(shown.width, 1001);
  EXPECT_EQ(shown.height, 702);
  EXPECT_EQ(shown.min_width, 503);
  EXPECT_EQ(shown.min_height, 404);
  EXPECT_FALSE(shown.resizable);
  EXPECT_FALSE(shown.closable);
  EXPECT_FALSE(shown.decorations);
  EXPECT_TRUE(shown.fullscreen);
  EXPECT_TRUE(shown.maximized);
  EXPECT_FALSE(shown.visible);
  EXPECT_FALSE(shown.focus);
  EXPECT_TRUE(shown.devtools);
}

TEST(ShellDescription, ComesFromTheApplicationContext) {
  const config::AppContext context = config::make_app_context().value();
  const shell::AppDescription description = app::describe_for_shell(context).value();
  EXPECT_EQ(description.identifier, "com.norvane.gavelry");
  EXPECT_EQ(description.name, "Gavelry");
  EXPECT_EQ(description.version, "1.0.0");
  EXPECT_EQ(description.scheme, "gavelry");
  EXPECT_EQ(description.origin, "gavelry://localhost");
  ASSERT_EQ(description.windows.size(), 1u);
  EXPECT_EQ(description.windows[0].title, "Gavelry | Vantory");
  // front() on an empty vector is undefined, so this check has to stop the test first.
  ASSERT_FALSE(description.menu_bar.empty());
  EXPECT_EQ(description.menu_bar.front().title, "Gavelry");
  EXPECT_EQ(description.window_icon.width, 32u);
  // Comparing the addresses shows that the pixels are shared and not copied, so the context must
  // outlive the description.
  EXPECT_EQ(description.window_icon.rgba.data(), context.default_window_icon.rgba.data());
  EXPECT_TRUE(description.prefer_dark);
  ASSERT_TRUE(description.answer);
}

// Two requests take the two paths of store mode: the document is answered inside the call on the
// asking thread, with the store marker in its HTML, while the API request is handed to the pool.
// Each reply is stored with the id of the thread that delivered it, so both the content and the
// path can be checked.
TEST(ShellDescription, InStoreModeAnswersTheApiOnAWorkerAndMarksTheDocument) {
  const config::AppContext context = config::make_app_context().value();
  // mkdtemp writes the chosen name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char folder[] = "/tmp/gavelry-store-mode-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::unique_ptr<app::StoreMode> mode = app::StoreMode::open(std::string(folder) + "/s.db").value();
  {
    // The pool lives in an inner block, so it is gone before the folder is removed, while the
    // store mode it works with outlives it.
    app::WorkerPool workers(2);
    const shell::AnswerRequest answer =
        app::answer_in_store_mode(app::make_app_origin_handler(context).value(), *mode, workers);

    std::mutex mutex;
    std::condition_variable replied;
    std::vector<std::pair<std::thread::id, Result<serve::Response>>> replies;
    const auto ask = [&](std::string url) {
      answer(serve::Request{std::move(url), "GET", {}, {}}, [&](Result<serve::Response> response) {
        // Replies come from this thread and from a worker, so the vector is changed only under the
        // mutex.
        std::lock_guard lock(mutex);
        replies.emplace_back(std::this_thread::get_id(), std::move(response));
        replied.notify_all();
      });
    };
    // The document goes first because its reply is stored before ask returns; that is what makes
    // it replies[0] and the API reply replies[1].
    ask("gavelry://localhost/lots");
    ask("gavelry://localhost/api/health");
    // Taken only after both requests: the document's callback locks the same mutex on this thread,
    // and a std::mutex held across that call would deadlock.
    std::unique_lock lock(mutex);
    // The predicate covers a reply that came before the wait began, and the limit turns a lost
    // reply into a failure instead of a hang.
    ASSERT_TRUE(replied.wait_for(lock, std::chrono::seconds(10), [&] { return replies.size() == 2; }));

    const auto& [document_thread, document] = replies[0];
    EXPECT_EQ(document_thread, std::this_thread::get_id()) << "assets are answered at once";
    ASSERT_TRUE(document);
    const std::string page(document->body.begin(), document->body.end());
    EXPECT_NE(page.find(R"(<meta name="gavelry-store" content="sqlite">)"), std::string::npos);

    const auto& [api_thread, health] = replies[1];
    EXPECT_NE(api_thread, std::this_thread::get_id()) << "the API must not run on the main thread";
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(*health->header("Gavelry-Store"), "sqlite");
  }
  std::filesystem::remove_all(folder);
}

// The module beside the program comes first in the list, so a build folder's own module is
// preferred to an installed one.
TEST(WindowStoreModule, IsLookedForBesideTheProgramThenInTheInstalledLibraryFolder) {
  for (const std::string program : {"/usr/bin/gavelry", "/opt/g/build/host/gavelry"}) {
    SCOPED_TRACE(program);
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    // Going up one folder here replaces the first three characters of the constant, so the
    // expected path has its step upwards already resolved: for /usr/bin/gavelry it starts with
    // /usr/lib/.
    const std::string installed =
        (folder.parent_path() / std::string(app::kInstalledModuleFolder).substr(3) / "gavelry-store.so").string();
    EXPECT_EQ(app::window_store_module_candidates(program),
              (std::vector<std::string>{(folder / "gavelry-store.so").string(), installed}));
  }
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(app::window_store_module_candidates("/usr/bin/gavelry")[1].rfind("/usr/lib/", 0), 0u);
}

// Through the module built beside this test program, as the window loads it.
TEST(WindowStoreModule, RequestsBeforeTheStoreIsOpenAreAnsweredOnceItIs) {
  const config::AppContext context = config::make_app_context().value();
  char folder[] = "/tmp/gavelry-store-module-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  // These are declared outside the block below because the callbacks refer to them and may run at
  // any time while the opening exists.
  std::mutex mutex;
  std::condition_variable replied;
  std::vector<std::pair<std::string, Result<serve::Response>>> replies;
  {
    app::WindowStoreOpening opening(std::string(folder) + "/s.db", app::make_app_origin_handler(context).value());
    const shell::AnswerRequest answer = opening.answer();
    // Asked at once, before the opening thread can have loaded anything.
    for (const char* url : {"gavelry://localhost/", "gavelry://localhost/api/health", "gavelry://localhost/api/lots"}) {
      // The address is copied into the callback, which can run after this turn of the loop is
      // over, when a reference to the loop variable would dangle.
      answer(serve::Request{url, "GET", {}, {}}, [&, url = std::string(url)](Result<serve::Response> response) {
        std::lock_guard lock(mutex);
        replies.emplace_back(url, std::move(response));
        replied.notify_all();
      });
    }
    // This tells that the store is open, not that the replies have arrived, so they are awaited
    // separately below.
    ASSERT_TRUE(opening.wait());
    std::unique_lock lock(mutex);
    ASSERT_TRUE(replied.wait_for(lock, std::chrono::seconds(10), [&] { return replies.size() == 3; }));
    for (const auto& [url, response] : replies) {
      SCOPED_TRACE(url);
      ASSERT_TRUE(response);
      EXPECT_EQ(response->status, 200);
    }
    // The replies can come in any order, so the document is found by its address. Three replies to
    // three different addresses mean that it is there.
    const auto document = std::find_if(replies.begin(), replies.end(), [](const auto& r) { return r.first == "gavelry://localhost/"; });
    const std::string page(document->second->body.begin(), document->second->body.end());
    EXPECT_NE(page.find(R"(<meta name="gavelry-store" content="sqlite">)"), std::string::npos);
  }
  EXPECT_TRUE(std::filesystem::exists(std::string(folder) + "/s.db")) << "the store was created";
  std::filesystem::remove_all(folder);
}

// A request is queued before the outcome is known, and the opening then fails. The error has to
// come out of wait(), and the queued request must be dropped without a reply.
TEST(WindowStoreModule, AStoreThatCannotBeOpenedIsReportedAndNothingIsAnswered) {
  const config::AppContext context = config::make_app_context().value();
  char folder[] = "/tmp/gavelry-store-module-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string not_a_store = std::string(folder) + "/notes.db";
  std::FILE* file = std::fopen(not_a_store.c_str(), "w");
  ASSERT_NE(file, nullptr);
  // The file exists and can be read, but it lacks the header every SQLite database begins with, so
  // its content is what makes the opening fail.
  std::fputs("shopping list: tape, boxes, bubble wrap\n", file);
  std::fclose(file);
  int answered = 0;
  {
    app::WindowStoreOpening opening(not_a_store, app::make_app_origin_handler(context).value());
    opening.answer()(serve::Request{"gavelry://localhost/api/health", "GET", {}, {}},
                     [&](Result<serve::Response>) { ++answered; });
    const Result<void> opened = opening.wait();
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find("is not an SQLite database"), std::string::npos) << opened.error().message;
  }
  // Checked after the block, so a reply sent while the opening is being destroyed would be counted
  // too.
  EXPECT_EQ(answered, 0) << "the window never shows, so nothing waits for an answer";
  std::filesystem::remove_all(folder);
}

// Without a store the reply arrives before answer() returns, on the same thread, so plain locals
// are enough and no lock or wait is needed. The bare origin and an application route with a query
// both have to give an HTML page.
TEST(ShellDescription, AnswersEachRequestOnceAndAtOnceFromTheHandler) {
  const config::AppContext context = config::make_app_context().value();
  const shell::AppDescription description = app::describe_for_shell(context).value();
  for (const char* url : {"gavelry://localhost", "gavelry://localhost/lots?status=LIVE"}) {
    SCOPED_TRACE(url);
    int replies = 0;
    std::thread::id replied_on;
    // Starts as a failure, so a callback that never ran shows up as "no reply" in the message
    // below.
    Result<serve::Response> answer = fail(ErrorKind::Internal, "no reply");
    description.answer(serve::Request{url, "GET", {}, {}}, [&](Result<serve::Response> response) {
      ++replies;
      replied_on = std::this_thread::get_id();
      answer = std::move(response);
    });
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(replied_on, std::this_thread::get_id());
    ASSERT_TRUE(answer.has_value()) << answer.error().message;
    EXPECT_EQ(answer->status, 200);
    // The header is handed back as a pointer, null when absent, so this is asserted before it is
    // dereferenced.
    ASSERT_NE(answer->header("Content-Type"), nullptr);
    EXPECT_EQ(*answer->header("Content-Type"), "text/html");
  }
}

}  // namespace
}  // namespace gavelry

// The threshold is added as one more name=value entry, with a colon only when something stands
// before it. 128 * 1024 is the 131072 in the expected texts. The "mmap_threshold_x" row shows that
// a name has to match up to its "=" and not just at its beginning.
TEST(MemoryPolicy, TheEnginesProcessesInheritAFixedMmapThreshold) {
  using gavelry::shell::gtk::tunables_with_mmap_threshold;
  const struct {
    const char* current;
    const char* expected;
  } cases[] = {
      {"", "glibc.malloc.mmap_threshold=131072"},
      {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=131072"},
      // The user's own threshold holds, wherever it stands.
      {"glibc.malloc.mmap_threshold=65536", "glibc.malloc.mmap_threshold=65536"},
      {"glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=0", "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=0"},
      // A name that merely starts like it is another tunable.
      {"glibc.malloc.mmap_threshold_x=1", "glibc.malloc.mmap_threshold_x=1:glibc.malloc.mmap_threshold=131072"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tunables_with_mmap_threshold(c.current, 128 * 1024), c.expected) << c.current;
  }
}

// "cairo" is expected in one case only: no GPU and no choice by the user. An unset choice and an
// empty one are different values here, so the optional must not be reduced to an empty string on
// the way in.
TEST(RenderPolicy, SoftwareGlIsLeftOutOfTheWindowUnlessTheUserNamedARenderer) {
  using gavelry::shell::gtk::window_renderer;
  const struct {
    std::optional<std::string_view> user_choice;
    bool has_gpu;
    std::optional<std::string> expected;
  } cases[] = {
      {std::nullopt, false, "cairo"},
      {std::nullopt, true, std::nullopt},  // GTK's own choice where a GPU runs GL
      {"gl", false, std::nullopt},         // what the user named holds, even an empty name
      {"", false, std::nullopt},
      {"vulkan", true, std::nullopt},
  };
  // The conditional in the failure message needs its parentheses, because << binds more tightly
  // than ?:.
  for (const auto& c : cases) {
    EXPECT_EQ(window_renderer(c.user_choice, c.has_gpu), c.expected)
        << (c.user_choice ? std::string(*c.user_choice) : "unset") << ", GPU " << c.has_gpu;
  }
}
