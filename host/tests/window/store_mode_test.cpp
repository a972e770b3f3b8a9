// The real window in store mode: a lot created through the form, with real
// keys and clicks, is kept in the store file and listed again after the
// program is started anew.

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "page_driver.hpp"
#include "probe_client.hpp"

namespace gavelry::window_test {
namespace {

using namespace std::chrono_literals;

const std::string kTitle = "Brass Ship Lantern";

void open_lots(PageDriver& driver) {
  driver.choose_in_sidebar("Auction Lots", "/lots");
  ASSERT_TRUE(driver.eventually("journey.heading() === 'Auction Lots'"));
}

void fill(PageDriver& driver, const std::string& label, const std::string& text) {
  const std::string field = "journey.labelled(" + quoted(label) + ")";
  driver.click(field, "the " + label + " field");
  ASSERT_TRUE(driver.eventually("document.activeElement === " + field)) << label << " did not take the focus";
  driver.type(text);
}

TEST(StoreMode, ALotCreatedInTheFormIsListedAfterARestart) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const std::string data = screenshot_directory("store-mode") + "/store/gavelry.db";
  {
    ProbeClient app({"--data", data});
    PageDriver driver(app);
    open_lots(driver);
    driver.wait_until_still();
    driver.click("journey.named('button', 'Create Lot')", "the Create Lot button");
    ASSERT_TRUE(driver.eventually("!!journey.labelled('Title')")) << "the create form did not open";
    driver.wait_until_still();
    fill(driver, "Title", kTitle);
    fill(driver, "Starting Price", "42.50");
    driver.click("[...document.querySelectorAll('form button[type=submit]')].pop()", "the form's Create Lot button");
    EXPECT_TRUE(driver.eventually("journey.mainText().includes(" + quoted(kTitle) + ")"))
        << "the created lot is not listed";
    const auto stored_text = app.js("const r = await fetch('/api/lots'); return JSON.stringify({status: r.status, "
                                    "store: r.headers.get('Gavelry-Store'), lots: await r.json()});");
    const std::optional<Json> parsed = Json::parse(stored_text.str());
    ASSERT_TRUE(parsed) << stored_text.text();
    const Json& stored = *parsed;
    EXPECT_EQ(stored["status"].integer(), 200);
    EXPECT_EQ(stored["store"].str(), "sqlite");
    ASSERT_EQ(stored["lots"].size(), 1u) << stored.text();
    EXPECT_EQ(stored["lots"][0]["title"].str(), kTitle);
    EXPECT_EQ(stored["lots"][0]["startingPrice"].text(), "42.5");
    app.process().write_line("action app.quit");
    const auto status = app.process().wait(30s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
  }

  ProbeClient again({"--data", data});
  PageDriver driver(again);
  open_lots(driver);
  EXPECT_TRUE(driver.eventually("journey.mainText().includes(" + quoted(kTitle) + ")"))
      << "the lot is gone after the restart";
  EXPECT_FALSE(driver.js("return journey.mainText().includes('Refurbished Laptop Lot');").boolean())
      << "sample lots are shown beside the store's";
}

}  // namespace
}  // namespace gavelry::window_test
