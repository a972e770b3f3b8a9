// Desktop pieces that need no display: the default menu bar and its GTK
// mapping, the start URL, window descriptions and the context thread.

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "app/context_thread.hpp"
#include "app/run.hpp"
#include "shell/default_menu.hpp"
#include "shell/gtk/main_window.hpp"
#include "shell/gtk/menu_bar.hpp"

namespace gavelry {
namespace {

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
  EXPECT_EQ(menus[4].kind, shell::MenuKind::Window);
  EXPECT_EQ(menus[5].kind, shell::MenuKind::Help);
}

struct AcceleratorCase {
  shell::MenuRole role;
  const char* accel;  // "" for none
};

class MenuShortcuts : public testing::TestWithParam<AcceleratorCase> {};

TEST_P(MenuShortcuts, MapToGtkAccelerators) {
  const auto menus = shell::default_menu_bar("Gavelry");
  for (const auto& menu : menus) {
    for (const auto& item : menu.items) {
      if (item.role != GetParam().role) continue;
      EXPECT_EQ(item.shortcut ? shell::gtk::accelerator(*item.shortcut) : "", GetParam().accel) << item.label;
      return;
    }
  }
  FAIL() << "no such item";
}

using shell::MenuRole;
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
    [](const auto& info) { return "role_" + std::to_string(static_cast<int>(info.param.role)); });

TEST(MenuLabels, MnemonicMarkersBecomeUnderscores) {
  EXPECT_EQ(shell::gtk::mnemonic_label("Cu&t"), "Cu_t");
  EXPECT_EQ(shell::gtk::mnemonic_label("Select &All"), "Select _All");
  EXPECT_EQ(shell::gtk::mnemonic_label("Salt && Pepper"), "Salt & Pepper");
  EXPECT_EQ(shell::gtk::mnemonic_label("snake_case"), "snake__case");
  EXPECT_EQ(shell::gtk::mnemonic_label("trailing&"), "trailing&");
  EXPECT_EQ(shell::label_without_mnemonic("C&lose Window"), "Close Window");
}

TEST(MenuRoles, ServicesAndHideOthersHaveNoGtkAction) {
  EXPECT_FALSE(shell::gtk::action_for(MenuRole::Services));
  EXPECT_FALSE(shell::gtk::action_for(MenuRole::HideOthers));
  EXPECT_EQ(shell::gtk::action_for(MenuRole::Zoom), "win.zoom");
}

struct StartUrlCase {
  const char* page;
  const char* url;
};

class StartUrl : public testing::TestWithParam<StartUrlCase> {};

TEST_P(StartUrl, JoinsTheStartPageToTheOrigin) {
  context::WindowDescription description;
  description.url = GetParam().page;
  EXPECT_EQ(shell::gtk::start_url("gavelry://localhost", description), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(Pages, StartUrl,
                         testing::Values(StartUrlCase{"index.html", "gavelry://localhost"},
                                         StartUrlCase{"lots", "gavelry://localhost/lots"},
                                         StartUrlCase{"/settings?tab=2", "gavelry://localhost/settings?tab=2"},
                                         StartUrlCase{"docs/index.html", "gavelry://localhost/docs/index.html"}),
                         [](const auto& info) { return "page_" + std::to_string(info.index); });

TEST(WindowDescriptions, TheContextsMainWindowIsUsable) {
  const auto context = context::make_app_context();
  ASSERT_EQ(context.config.windows.size(), 1u);
  EXPECT_EQ(shell::gtk::window_description_problem(context.config.windows[0]), "");
}

TEST(WindowDescriptions, UnusableOnesAreNamed) {
  context::WindowDescription description;
  description.label = "";
  EXPECT_EQ(shell::gtk::window_description_problem(description), "a window has an empty label");
  description.label = "main";
  description.height = 0;
  EXPECT_EQ(shell::gtk::window_description_problem(description), "window \"main\" has no usable size");
  description.height = 600;
  description.min_width = -5;
  EXPECT_EQ(shell::gtk::window_description_problem(description), "window \"main\" has no usable minimum size");
}

TEST(ContextThread, RunsWithItsNameAndExactly8MiBOfStack) {
  std::string name;
  std::size_t stack = 0;
  bool on_other_thread = false;
  const pthread_t caller = pthread_self();
  const auto error = app::run_on_thread(app::kContextThreadName, app::kContextThreadStackSize, [&] {
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name = buffer;
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    on_other_thread = !pthread_equal(caller, pthread_self());
  });
  ASSERT_FALSE(error) << error->text();
  EXPECT_TRUE(on_other_thread);
  EXPECT_EQ(name, "gen-app-context");
  EXPECT_EQ(stack, 8u * 1024 * 1024);
}

TEST(ContextThread, ReportsWhenTheThreadCannotBeCreated) {
  bool ran = false;
  const auto error = app::run_on_thread("too-big", std::size_t{1} << 62, [&] { ran = true; });
  ASSERT_TRUE(error);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(error->text().empty());
}

}  // namespace
}  // namespace gavelry
