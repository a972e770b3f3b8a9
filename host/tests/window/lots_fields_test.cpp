// Typing and the clipboard in the lots page's text fields, with real keys:
// the search field and the create-lot form's title field take typed text, and
// Ctrl+C in one and Ctrl+V in the other carry text between them.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "console_messages.hpp"
#include "page_driver.hpp"
#include "probe_client.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

const std::string kSearch = "journey.byPlaceholder('Search lots...')";
const std::string kTitle = "journey.labelled('Title')";

// The field's value once it reads `expected`, or what it reads at the time limit.
std::string value_of(PageDriver& driver, const std::string& field, const std::string& expected) {
  const Json value = driver.js("const field = () => (" + field + "); await journey.until(() => field() && field().value === " +
                               quoted(expected) + ", 20000); return field() ? field().value : null;");
  return value.is_null() ? "(no such field)" : value.str();
}

// The clipboard's text once it reads `expected`, or what it reads at the time limit.
std::string clipboard_text(ProbeClient& app, const std::string& expected) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::string text;
  while (true) {
    const Json answer = app.command("clipboard-get");
    text = answer["ok"].boolean() ? answer["value"].str() : "(" + answer["error"].str() + ")";
    if (text == expected || std::chrono::steady_clock::now() >= deadline) return text;
    std::this_thread::sleep_for(100ms);
  }
}

void focus(PageDriver& driver, const std::string& field, const std::string& what) {
  driver.click(field, what);
  ASSERT_TRUE(driver.eventually("document.activeElement === " + field))
      << what << " did not take the focus; it is on " << driver.js("return journey.describe(document.activeElement);").str();
}

TEST(LotsFields, TypedTextArrivesAndCopyAndPasteCarryItBetweenFields) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  ProbeClient app;
  PageDriver driver(app);
  driver.choose_in_sidebar("Auction Lots", "/lots");
  ASSERT_TRUE(driver.eventually("journey.heading() === 'Auction Lots'"));
  driver.wait_until_still();

  // Typed into the search field: the field and the page's filter have it.
  focus(driver, kSearch, "the search field");
  driver.type("laptop");
  EXPECT_EQ(value_of(driver, kSearch, "laptop"), "laptop");
  EXPECT_TRUE(driver.eventually("journey.mainText().includes('Refurbished Laptop Lot') && "
                                "!journey.mainText().includes('Gaming Console Bundle')"))
      << "the search did not narrow the lots: " << driver.js("return journey.mainText();").str();

  // Copied from the search field.
  driver.press("ctrl+a");
  driver.press("ctrl+c");
  EXPECT_EQ(clipboard_text(app, "laptop"), "laptop");

  // Typed into the create form's title field, then pasted after it.
  driver.click("journey.named('button', 'Create Lot')", "the Create Lot button");
  focus(driver, kTitle, "the title field");
  driver.type("Walnut desk ");
  EXPECT_EQ(value_of(driver, kTitle, "Walnut desk "), "Walnut desk ");
  driver.press("ctrl+v");
  EXPECT_EQ(value_of(driver, kTitle, "Walnut desk laptop"), "Walnut desk laptop");
  const std::string directory = screenshot_directory("gavelry-lots-fields");
  std::cout << "screenshot of the filled title field: " << driver.screenshot(directory, "create-form") << std::endl;

  // Copied from the title field, and pasted over the search text once the
  // form is closed: the page filters by it and finds nothing.
  driver.press("ctrl+a");
  driver.press("ctrl+c");
  EXPECT_EQ(clipboard_text(app, "Walnut desk laptop"), "Walnut desk laptop");
  driver.click("journey.named('button', 'Cancel')", "the form's Cancel button");
  ASSERT_TRUE(driver.eventually("!" + kTitle)) << "the form did not close";
  EXPECT_EQ(value_of(driver, kSearch, "laptop"), "laptop") << "the search text did not survive the form";
  focus(driver, kSearch, "the search field");
  driver.press("ctrl+a");
  driver.press("ctrl+v");
  EXPECT_EQ(value_of(driver, kSearch, "Walnut desk laptop"), "Walnut desk laptop");
  EXPECT_TRUE(driver.eventually("journey.mainText().includes('No lots found')"))
      << "the pasted search did not reach the page's filter";
  std::cout << "screenshot of the pasted search: " << driver.screenshot(directory, "pasted-search") << std::endl;

  // Typing, copying and pasting send nothing: the only failures logged are
  // the dashboard's and the lots page's first requests.
  EXPECT_EQ(console_mismatch(driver.console_since(0), {"Failed to fetch stats:", "Failed to fetch lots:"}), "");
}

}  // namespace
}  // namespace gavelry::window_test
