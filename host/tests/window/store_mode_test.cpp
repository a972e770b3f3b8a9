// The real window in store mode: a lot created through the form, with real
// keys and clicks, is kept in the store file and listed again after the
// program is started anew; Export saves the store's CSV where the user chooses.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "page_driver.hpp"
#include "probe_client.hpp"
#include "save_dialog.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

// Without a comma or a quote, the title can be expected unquoted in a CSV row, which the export
// test relies on.
const std::string kTitle = "Brass Ship Lantern";

// Returns void because GoogleTest allows ASSERT_ macros only in void functions; the same holds for
// fill.
void open_lots(PageDriver& driver) {
  driver.choose_in_sidebar("Auction Lots", "/lots");
  ASSERT_TRUE(driver.eventually("journey.heading() === 'Auction Lots'"));
}

// `field` is a JavaScript expression, not an element: the click and the focus check each evaluate
// it anew. Typing waits for the focus, because keys sent earlier would go to whatever element had
// it before.
void fill(PageDriver& driver, const std::string& label, const std::string& text) {
  const std::string field = "journey.labelled(" + quoted(label) + ")";
  driver.click(field, "the " + label + " field");
  ASSERT_TRUE(driver.eventually("document.activeElement === " + field)) << label << " did not take the focus";
  driver.type(text);
}

TEST(StoreMode, ALotCreatedInTheFormIsListedAfterARestart) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  // Both runs of the program get this same path; it is the only thing that carries the lot from
  // one to the other.
  const std::string data = screenshot_directory("store-mode") + "/store/gavelry.db";
  {
    // The inner block ends the first client and its driver before a second program opens the same
    // store file.
    ProbeClient app({"--data", data});
    PageDriver driver(app);
    open_lots(driver);
    driver.wait_until_still();
    driver.click("journey.named('button', 'Create Lot')", "the Create Lot button");
    ASSERT_TRUE(driver.eventually("!!journey.labelled('Title')")) << "the create form did not open";
    driver.wait_until_still();
    fill(driver, "Title", kTitle);
    fill(driver, "Starting Price", "42.50");
    // The store's form is taller than the dialog: its button is scrolled into sight, as a user scrolls to it.
    driver.js("[...document.querySelectorAll('form button[type=submit]')].pop().scrollIntoView({block: 'center'});"
              "return true;");
    driver.wait_until_still();
    driver.click("[...document.querySelectorAll('form button[type=submit]')].pop()", "the form's Create Lot button");
    EXPECT_TRUE(driver.eventually("journey.mainText().includes(" + quoted(kTitle) + ")"))
        << "the created lot is not listed";
    // Asks the store's API as well, since a title on the page alone doesn't show that it was
    // stored. The script returns a JSON string, so the answer has to be parsed a second time.
    const auto stored_text = app.js("const r = await fetch('/api/lots'); return JSON.stringify({status: r.status, "
                                    "store: r.headers.get('Gavelry-Store'), lots: await r.json()});");
    const std::optional<Json> parsed = Json::parse(stored_text.str());
    ASSERT_TRUE(parsed) << stored_text.text();
    const Json& stored = *parsed;
    EXPECT_EQ(stored["status"].integer(), 200);
    EXPECT_EQ(stored["store"].str(), "sqlite");
    ASSERT_EQ(stored["lots"].size(), 1u) << stored.text();
    EXPECT_EQ(stored["lots"][0]["title"].str(), kTitle);
    // Typed as 42.50, the price comes back as a JSON number, whose text has no trailing zero.
    EXPECT_EQ(stored["lots"][0]["startingPrice"].text(), "42.5");
    // Written straight to the process, since command() would wait for an answer and throw if the
    // program quit without one.
    app.process().write_line("action app.quit");
    const auto status = app.process().wait(30s);
    // Tests that the wait yielded a status at all; an exit status of 0 passes here and is checked
    // on the next line.
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
  }

  ProbeClient again({"--data", data});
  PageDriver driver(again);
  open_lots(driver);
  EXPECT_TRUE(driver.eventually("journey.mainText().includes(" + quoted(kTitle) + ")"))
      << "the lot is gone after the restart";
  // The new lot could also appear in a list mixed with samples, so the absence of a sample title
  // is checked separately.
  EXPECT_FALSE(driver.js("return journey.mainText().includes('Refurbished Laptop Lot');").boolean())
      << "sample lots are shown beside the store's";
}

TEST(StoreMode, ExportLotsSavesTheStoresCsvWhereTheUserChooses) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const std::filesystem::path folder = screenshot_directory("store-export");
  const std::filesystem::path target = folder / "exported-lots.csv";
  ProbeClient app({"--data", (folder / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  // The lot is posted from the page's own script instead of through the form, so this test depends
  // only on the export steps. The script returns the status as a string, hence the comparison with
  // "201".
  const Json created = app.js("const r = await fetch('/api/lots', {method: 'POST', headers: {'Content-Type': "
                              "'application/json'}, body: JSON.stringify({title: " + quoted(kTitle) +
                              ", platform: 'HIBID', startingPrice: 42.5})}); return String(r.status);");
  ASSERT_EQ(created.str(), "201");

  driver.choose_in_sidebar("Settings", "/settings");
  // The data section sits below the window's fold.
  driver.js("journey.named('button', 'Export Lots').scrollIntoView({block: 'center'}); return true;");
  // The scroll moves the button, so the click waits until the page has come to rest.
  driver.wait_until_still();
  driver.click("journey.named('button', 'Export Lots')", "the Export Lots button");
  // Must hold before save_as, whose keys would otherwise go to the page instead of the dialog.
  ASSERT_TRUE(save_dialog_shows(app)) << "no save dialog over the window";
  save_as(driver, target);

  const std::optional<std::string> saved = wait_for_saved_file(target);
  ASSERT_TRUE(saved) << "nothing was saved at " << target;
  // The header row is matched only by its first columns, so columns added at the end don't break
  // the test.
  EXPECT_TRUE(saved->starts_with("id,lotId,platform,title,")) << *saved;
  EXPECT_NE(saved->find(",HIBID," + kTitle + ","), std::string::npos) << *saved;
  // The CSV is expected to write the price with two decimals: 42.5 was posted, 42.50 is looked
  // for. The commas on both sides make it a whole field, so 142.50 wouldn't match.
  EXPECT_NE(saved->find(",42.50,"), std::string::npos) << *saved;
  EXPECT_FALSE(driver.js("return !!document.querySelector('[role=alert]');").boolean()) << "the page reported a failure";
}

}  // namespace
}  // namespace gavelry::window_test
