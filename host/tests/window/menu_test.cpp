// The menu bar as the running application holds it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_client.hpp"

namespace gavelry::window_test {
namespace {

struct ExpectedItem {
  std::string label;
  std::string action;
  std::string accel;  // "" for none
  bool label_only;    // shown, but the key goes to the page
};

using Section = std::vector<ExpectedItem>;

struct ExpectedMenu {
  std::string title;
  std::vector<Section> sections;
};

// The macOS default menu bar with Control for Command; Services and Hide
// Others have no GTK counterpart and are left out.
const std::vector<ExpectedMenu> kExpected = {
    {"Gavelry",
     {{{"About Gavelry", "app.about", "", false}},
      {{"Hide Gavelry", "app.hide", "<Control>h", false}},
      {{"Quit Gavelry", "app.quit", "<Control>q", false}}}},
    {"File", {{{"C_lose Window", "win.close", "<Control>w", false}}}},
    {"Edit",
     {{{"Undo", "win.undo", "<Control>z", true}, {"Redo", "win.redo", "<Control><Shift>z", true}},
      {{"Cu_t", "win.cut", "<Control>x", true},
       {"_Copy", "win.copy", "<Control>c", true},
       {"_Paste", "win.paste", "<Control>v", true},
       {"Select _All", "win.select-all", "<Control>a", true}}}},
    {"View", {{{"Toggle Full Screen", "win.toggle-fullscreen", "<Control>f", false}}}},
    {"Window",
     {{{"_Minimize", "win.minimize", "<Control>m", false}, {"Zoom", "win.zoom", "", false}},
      {{"C_lose Window", "win.close", "<Control>w", false}}}},
    {"Help", {}},
};

TEST(MenuBar, IsTheDefaultMenuBarMadeTheGtkWay) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  ProbeClient app;
  const Json menus = app.command("menu")["menus"];
  ASSERT_EQ(menus.size(), kExpected.size());
  for (unsigned m = 0; m < kExpected.size(); ++m) {
    const ExpectedMenu& expected = kExpected[m];
    const Json menu = menus[m];
    SCOPED_TRACE(expected.title);
    EXPECT_EQ(menu["title"].str(), expected.title);
    ASSERT_EQ(menu["sections"].size(), expected.sections.size());
    for (unsigned s = 0; s < expected.sections.size(); ++s) {
      const Json section = menu["sections"][s];
      ASSERT_EQ(section.size(), expected.sections[s].size()) << "section " << s;
      for (unsigned i = 0; i < section.size(); ++i) {
        const ExpectedItem& item = expected.sections[s][i];
        const Json actual = section[i];
        SCOPED_TRACE(item.label);
        EXPECT_EQ(actual["label"].str(), item.label);
        EXPECT_EQ(actual["action"].str(), item.action);
        // Editing keys are only labels; everything else is a real accelerator.
        EXPECT_EQ(actual["label_accel"].optional_str().value_or(""), item.label_only ? item.accel : "");
        EXPECT_EQ(actual["bound_accel"].optional_str().value_or(""), item.label_only ? "" : item.accel);
      }
    }
  }
}

}  // namespace
}  // namespace gavelry::window_test
