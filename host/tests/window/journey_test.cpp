// A user's walk through the real window: every page in turn, reached by a
// real click in the sidebar, pictured, and with nothing in the console but
// the page's own failed request (the app origin answers "/api" with the
// document, so every request falls back to the page's sample records).

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "console_messages.hpp"
#include "page_driver.hpp"
#include "probe_client.hpp"

namespace gavelry::window_test {
namespace {

struct Page {
  std::string label;    // the sidebar link
  std::string path;
  std::string heading;  // the page's own heading
  std::string shows;    // a text of its sample records
  std::string picture;  // the screenshot's name
  std::vector<std::string> failures;  // what the page logs, and nothing else
};

const Page kDashboard{"Dashboard", "/", "Dashboard", "$45,280.50", "dashboard", {"Failed to fetch stats:"}};

const std::vector<Page> kJourney = {
    {"Auction Lots", "/lots", "Auction Lots", "Refurbished Laptop Lot", "lots", {"Failed to fetch lots:"}},
    {"Bids", "/bids", "Bids", "TechReseller Pro", "bids", {"Failed to fetch bids:"}},
    {"Schedule", "/schedule", "Schedule", "Premium Apple Products", "schedule", {"Failed to fetch lots:"}},
    {"Analytics", "/analytics", "Analytics", "Revenue Trend", "analytics", {"Failed to fetch stats:"}},
    {"Settings", "/settings", "Settings", "New Bid Alerts", "settings", {}},
    kDashboard,  // back to the start: a new visit asks again
};

class Journey : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh"; }

  // The page is up, shows its records, has logged what it should, is still,
  // and its sidebar link is the highlighted one; then its picture and its
  // console since `mark`.
  void check_page(PageDriver& driver, const Page& page, std::size_t mark, const std::string& picture) {
    SCOPED_TRACE(page.path);
    EXPECT_TRUE(driver.eventually("journey.heading() === " + quoted(page.heading)))
        << "heading: " << driver.js("return journey.heading();").text();
    EXPECT_TRUE(driver.eventually("journey.mainText().includes(" + quoted(page.shows) + ")"))
        << page.shows << " is not on the page";
    for (const std::string& failure : page.failures) {
      EXPECT_TRUE(driver.wait_for_console(failure, mark)) << "no \"" << failure << "\" in the console";
    }
    driver.wait_until_still();

    const Json links = driver.js(R"(
      return [...journey.rail().querySelectorAll('a')]
        .filter(a => getComputedStyle(a).backgroundColor === 'rgb(241, 196, 15)').map(a => a.textContent.trim());)");
    ASSERT_EQ(links.size(), 1u) << "highlighted links: " << links.text();
    EXPECT_EQ(links[0].str(), page.label);

    const std::string path = driver.screenshot(directory_, picture);
    std::cout << "screenshot of " << page.path << ": " << path << std::endl;

    const std::vector<ConsoleMessage> messages = driver.console_since(mark);
    std::cout << "console of " << page.path << ":\n" << listing(messages) << std::flush;
    EXPECT_EQ(console_mismatch(messages, page.failures), "");
  }

  std::string directory_ = screenshot_directory("gavelry-journey");
};

TEST_F(Journey, EveryPageThroughTheSidebarWithOnlyItsOwnFailedRequestLogged) {
  ProbeClient app;
  PageDriver driver(app);
  std::cout << "screenshots in " << directory_ << std::endl;

  // The first screen, with everything logged since the start.
  check_page(driver, kDashboard, 0, "start");

  for (const Page& page : kJourney) {
    const std::size_t mark = driver.console_mark();
    driver.choose_in_sidebar(page.label, page.path);
    check_page(driver, page, mark, page.picture);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace gavelry::window_test
