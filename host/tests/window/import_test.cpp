// The imports in the real window, in store mode: a CSV file of lots, and a
// platform's results report, each chosen in the GTK file chooser, checked or
// previewed, then applied on confirmation. A file goes to the app's own
// scheme as its bytes; a file sent as it was once brought the whole window
// down.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "file_chooser.hpp"
#include "page_driver.hpp"
#include "probe_client.hpp"

namespace gavelry::window_test {
namespace {

// Takes a CSV file from the chooser through the page's check to the import, then asks the store's
// API what was really saved.
TEST(LotImport, ACsvFileChosenInTheFileChooserIsCheckedThenImported) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const std::filesystem::path folder = screenshot_directory("import");
  const std::filesystem::path csv = folder / "lots from the sale.csv";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program starts. The rows cover a quoted comma ("Brass, engraved" is one field), a letter
  // outside ASCII and an empty description.
  std::ofstream(csv, std::ios::binary) << "title,platform,startingPrice,description\r\n"
                                          "Pocket Watch,HIBID,40,\"Brass, engraved\"\r\n"
                                          "Café Sign,OTHER,12.5,\r\n";
  ProbeClient app({"--data", (folder / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  driver.choose_in_sidebar("Settings", "/settings");
  driver.wait_for("!!document.querySelector('input[aria-label=\"CSV file of lots\"]')", "the import row");
  // The import row is at the foot of the page: brought into sight as a user scrolls to it.
  driver.js("journey.named('span', 'Choose File').scrollIntoView({block: 'center'}); return true;");
  // The click needs the button at rest, and the scroll has just moved it.
  driver.wait_until_still();

  driver.click("journey.named('span', 'Choose File')", "the Choose File button");
  const std::optional<Json> chooser = file_chooser(app);
  ASSERT_TRUE(chooser) << "no file chooser over the window after Choose File";
  const std::string chose = choose_in_file_chooser(app, driver, csv.string());
  // An empty string means success here; otherwise it says which step of the chooser failed.
  ASSERT_TRUE(chose.empty()) << chose;

  // The count comes from the checked file: two data rows under the header give "Import 2 Lots", so
  // this wait also fails if a row is refused.
  driver.wait_for("!!journey.named('button', 'Import 2 Lots')", "the checked file's Import button");
  // A wait of zero only asks whether the process has ended; no value means it is still running.
  ASSERT_FALSE(app.process().wait(std::chrono::milliseconds(0)).has_value()) << "the window went down with the file";
  std::cout << "screenshot: " << driver.screenshot(folder.string(), "checked") << std::endl;
  driver.click("journey.named('button', 'Import 2 Lots')", "the Import 2 Lots button");
  driver.wait_for("[...document.querySelectorAll('[role=status]')].some(s => s.textContent.includes('Imported 2 lots.'))",
                  "the import's confirmation");

  // Read from the API and not from the page, so it shows what the store holds. Sorting makes the
  // comparison independent of the order in which lots are returned, and any extra lot would fail
  // it.
  const Json titles = driver.js("const r = await fetch('/api/lots'); return JSON.stringify((await r.json()).map(l => l.title).sort());");
  EXPECT_EQ(titles.str(), "[\"Café Sign\",\"Pocket Watch\"]");
  std::cout << "screenshot: " << driver.screenshot(folder.string(), "imported") << std::endl;
}

// Prepares one lot and a report with two rows, only one of which names that lot, then follows the
// report from preview to the changed lot.
TEST(ResultsImport, AnEbayReportChosenInTheFileChooserIsPreviewedThenMarksTheLotSold) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const std::filesystem::path folder = screenshot_directory("results-import");
  const std::filesystem::path report = folder / "eBay active listings.csv";
  // The report opens with a UTF-8 byte order mark, which must not become part of the first
  // column's name. Its first row has the label 0042 and one sold at $45.50; the second has 0099,
  // which belongs to no lot here.
  std::ofstream(report, std::ios::binary)
      << "\xEF\xBB\xBFItem number,Title,Variation details,Custom label (SKU),Available quantity,Format,Currency,"
         "Start price,Auction Buy It Now price,Reserve price,Current price,Sold quantity,Watchers,Bids,Start date,"
         "End date\r\n"
         "225123456789,Brass lamp,,0042,0,AUCTION,USD,10.00,,,$45.50,1,3,7,Jun-22-26 16:00:01 PDT,"
         "Jun-29-26 16:00:01 PDT\r\n"
         "225123456790,Not ours,,0099,1,AUCTION,USD,10.00,,,$12.00,0,0,0,,\r\n";
  ProbeClient app({"--data", (folder / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  // The lot the report names, with its eBay lot number, made through the API.
  const Json made = driver.js(
      "const post = (url, body, method = 'POST') => fetch(url, {method, headers: {'Content-Type': 'application/json'},"
      "  body: JSON.stringify(body)}).then(r => r.json());"
      "const lot = await post('/api/lots', {title: 'Brass lamp', platform: 'EBAY', startingPrice: 10, itemCount: 1});"
      "await post('/api/lots/' + lot.id, {listings: [{platform: 'EBAY', lotNumber: '0042'}]}, 'PATCH');"
      "return lot.id;");
  // The final check fetches /api/lots/1 by that fixed id, so the lot made above must be the
  // store's first.
  ASSERT_EQ(made.str(), "1");

  driver.choose_in_sidebar("Settings", "/settings");
  driver.wait_for("!!document.querySelector('input[aria-label=\"Results report (CSV)\"]')", "the results row");
  driver.js("journey.named('span', 'Choose report…').scrollIntoView({block: 'center'}); return true;");
  driver.wait_until_still();
  driver.click("journey.named('span', 'Choose report…')", "the Choose report button");
  // Asserted before any typing, since the path's keys would otherwise go to the page.
  ASSERT_TRUE(file_chooser(app)) << "no file chooser over the window after Choose report";
  const std::string chose = choose_in_file_chooser(app, driver, report.string());
  ASSERT_TRUE(chose.empty()) << chose;

  driver.wait_for("!!journey.named('button', 'Mark 1 lot sold')", "the preview's apply button");
  ASSERT_FALSE(app.process().wait(std::chrono::milliseconds(0)).has_value()) << "the window went down with the file";
  const Json sentence = driver.js("return document.querySelector('[role=dialog]').textContent;");
  // One count for each row: 0042 matches the lot made above and was sold, while 0099 matches
  // nothing and is reported without stopping the import.
  EXPECT_NE(sentence.str().find("1 lot will be marked sold, 1 row matches no lot"), std::string::npos) << sentence.str();
  std::cout << "screenshot: " << driver.screenshot(folder.string(), "preview") << std::endl;
  driver.click("journey.named('button', 'Mark 1 lot sold')", "the Mark 1 lot sold button");
  // The lot is read only after this confirmation; fetched earlier, it could still be unsold.
  driver.wait_for("[...document.querySelectorAll('[role=status]')].some(s => s.textContent.includes('1 lot was marked sold'))",
                  "the apply's confirmation");

  const Json lot = driver.js(
      "const l = await (await fetch('/api/lots/1')).json();"
      "return [l.status, l.winningBid, l.listings[0].listingId].join(' ');");
  // The report's "$45.50" is stored as a number, hence 45.5, and its item number becomes the
  // listing's id; lot number 0042 served only to find the lot.
  EXPECT_EQ(lot.str(), "SOLD 45.5 225123456789");
  std::cout << "screenshot: " << driver.screenshot(folder.string(), "applied") << std::endl;
}

}  // namespace
}  // namespace gavelry::window_test
