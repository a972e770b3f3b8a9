// Editing in the page's text fields, by real keys and from the Edit menu.

#include <gtest/gtest.h>

#include <thread>

#include "probe_client.hpp"
#include "x11.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

// One action of a case: `kind` decides whether `what` is a key combination for press_keys or an
// action name for the probe's "action" command.
struct Step {
  enum Kind { Keys, Action } kind;
  const char* what;
};

struct EditingCase {
  // Becomes the last part of the test's name, so it has to be unique in the list and made of
  // letters, digits or underscores.
  const char* name;
  const char* field_text;   // the field's value before the steps, all of it selected
  const char* clipboard;    // put on the clipboard first ("" for nothing)
  std::vector<Step> steps;
  const char* field_after;  // the field's value after the steps
  const char* clipboard_after;  // nullptr: not checked
};

class Editing : public testing::TestWithParam<EditingCase> {};

TEST_P(Editing, ActsOnTheFocusedField) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const EditingCase& c = GetParam();
  ProbeClient app;
  const std::string field_text = c.field_text;
  // The text is spliced into a single-quoted script string, so a case's field_text must hold no
  // apostrophe, backslash or line break.
  const Json ready = app.js(
      "const field = document.createElement('input'); field.id = 'probe-field'; field.value = '" + field_text +
      "'; document.body.prepend(field); field.focus(); field.select(); return document.activeElement === field;");
  ASSERT_TRUE(ready.boolean());
  if (*c.clipboard) {
    ASSERT_TRUE(app.command(std::string("clipboard-set ") + c.clipboard)["ok"].boolean());
  }
  activate(app.xid());
  for (const Step& step : c.steps) {
    if (step.kind == Step::Keys) {
      press_keys(step.what);
    } else {
      ASSERT_TRUE(app.command(std::string("action ") + step.what)["ok"].boolean());
      // Steps build on each other: win.copy takes what win.select-all selected, so each action
      // gets a moment to reach the page.
      std::this_thread::sleep_for(150ms);
    }
  }
  // Declared outside the loop so that a field that never matches is reported with the last value
  // read, after 20 tries.
  std::string value;
  for (int i = 0; i < 20; ++i) {  // the page applies the edit asynchronously
    value = app.js("return document.getElementById('probe-field').value;").str();
    if (value == c.field_after) break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(value, c.field_after);
  // An empty string is still compared here; only nullptr skips the check, as in the paste, undo
  // and redo cases.
  if (c.clipboard_after != nullptr) {
    const Json clipboard = app.command("clipboard-get");
    ASSERT_TRUE(clipboard["ok"].boolean()) << clipboard["error"].str();
    EXPECT_EQ(clipboard["value"].str(), c.clipboard_after);
  }
}

// The set-up selects the whole field, so CutFromEditMenu needs no select-all: "oak chair" leaves
// the field empty and lands on the clipboard. In UndoAndRedoByKeys the field goes from "" to
// "first edition", back to "" and to "first edition" again.
INSTANTIATE_TEST_SUITE_P(
    Field, Editing,
    testing::Values(
        EditingCase{"PasteByKeys", "", "Lot 42, a walnut desk", {{Step::Keys, "ctrl+v"}}, "Lot 42, a walnut desk", nullptr},
        EditingCase{"PasteFromEditMenu", "", "Lot 43", {{Step::Action, "win.paste"}}, "Lot 43", nullptr},
        EditingCase{"SelectAllAndCutByKeys", "vintage lamp", "", {{Step::Keys, "ctrl+a"}, {Step::Keys, "ctrl+x"}}, "",
                    "vintage lamp"},
        EditingCase{"SelectAllAndCopyFromEditMenu", "brass clock", "",
                    {{Step::Action, "win.select-all"}, {Step::Action, "win.copy"}}, "brass clock", "brass clock"},
        EditingCase{"CutFromEditMenu", "oak chair", "", {{Step::Action, "win.cut"}}, "", "oak chair"},
        EditingCase{"UndoByKeys", "", "first edition", {{Step::Keys, "ctrl+v"}, {Step::Keys, "ctrl+z"}}, "",
                    nullptr},
        EditingCase{"UndoAndRedoByKeys", "", "first edition",
                    {{Step::Keys, "ctrl+v"}, {Step::Keys, "ctrl+z"}, {Step::Keys, "ctrl+shift+z"}}, "first edition",
                    nullptr},
        EditingCase{"UndoAndRedoFromEditMenu", "", "signed print",
                    {{Step::Keys, "ctrl+v"}, {Step::Action, "win.undo"}, {Step::Action, "win.redo"}}, "signed print",
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Undo and Redo keys reach the host only when the page leaves them alone.
TEST(EditingKeys, StayWithThePageWhenItHandlesThem) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  ProbeClient app;
  // The listener counts each ctrl+z and calls preventDefault, which is how a page marks a key as
  // handled.
  ASSERT_TRUE(app.js(R"(
    const field = document.createElement('input'); field.id = 'probe-field'; document.body.prepend(field);
    window.undoKeys = 0;
    field.addEventListener('keydown', e => { if (e.ctrlKey && e.key === 'z') { e.preventDefault(); ++window.undoKeys; } });
    field.focus(); return document.activeElement === field;)").boolean());
  activate(app.xid());
  press_keys("a");
  press_keys("b");
  press_keys("ctrl+z");
  // The expected outcome is that nothing more happens, so there is no change to poll for; the
  // pause gives a stray undo time to show.
  std::this_thread::sleep_for(300ms);
  const Json state = app.js("return {value: document.getElementById('probe-field').value, keys: window.undoKeys};");
  EXPECT_EQ(state["keys"].integer(), 1);
  // Both typed letters must survive: an undo by the host would have changed the text although the
  // page had taken the key.
  EXPECT_EQ(state["value"].str(), "ab");
}

}  // namespace
}  // namespace gavelry::window_test
