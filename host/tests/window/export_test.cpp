// A platform's listing file from the lots page in the real window, in store
// mode: lots selected, checked for HiBid, exported; the file (a ZIP, since a
// lot has a photo) comes through the save dialog to where the user types, and
// the lots then carry the export.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <regex>
#include <string>

#include "page_driver.hpp"
#include "probe_client.hpp"
#include "save_dialog.hpp"

namespace gavelry::window_test {
namespace {

TEST(ListingExport, TheCheckedFileGoesThroughTheSaveDialog) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const std::filesystem::path folder = screenshot_directory("export");
  const std::filesystem::path target = folder / "hibid lots for Friday.zip";
  ProbeClient app({"--data", (folder / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  // Two lots through the store's API, as another window of the same store would make them.
  driver.js(
      "for (const title of ['Pocket watch, brass', 'Café sign']) {"
      "  const r = await fetch('/api/lots', {method: 'POST', headers: {'Content-Type': 'application/json'},"
      "    body: JSON.stringify({title, platform: 'HIBID', startingPrice: 12})});"
      "  if (r.status !== 201) throw new Error('create: ' + r.status);"
      "}"
      // The app's own logo is a JPEG: the watch gets it as its photo.
      "const lots = await (await fetch('/api/lots')).json();"
      "const watch = lots.find(l => l.title.startsWith('Pocket'));"
      "const jpeg = new Uint8Array(await (await fetch('/logo-g.jpg')).arrayBuffer());"
      "const p = await fetch('/api/lots/' + watch.id + '/photos', {method: 'POST',"
      "  headers: {'Content-Type': 'image/jpeg'}, body: jpeg});"
      "if (p.status !== 201) throw new Error('photo: ' + p.status); return true;");
  driver.choose_in_sidebar("Auction Lots", "/lots");
  driver.wait_for("!!journey.named('button', 'Select all shown')", "the export bar");
  driver.wait_for("document.querySelectorAll('input[aria-label^=\"Select \"]').length === 2", "both lots' cards");
  driver.click("journey.named('button', 'Select all shown')", "Select all shown");
  driver.wait_for("document.body.textContent.includes('2 selected')", "the selection's count");
  // The platform picker is a native select; its value is set as the page's own change handler reads it.
  driver.js(
      "const select = document.querySelector('select[aria-label=\"Platform to export for\"]');"
      "Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, 'HIBID');"
      "select.dispatchEvent(new Event('change', {bubbles: true})); return true;");
  driver.click("journey.named('button', 'Export for HiBid')", "Export for HiBid");
  driver.wait_for("!!journey.named('button', 'Export 2 lots')", "the check's Export button");
  std::cout << "screenshot: " << driver.screenshot(folder.string(), "checked") << std::endl;

  driver.click("journey.named('button', 'Export 2 lots')", "Export 2 lots");
  ASSERT_TRUE(save_dialog_shows(app)) << "no save dialog over the window for the export";
  save_as(driver, target);
  const std::optional<std::string> saved = wait_for_saved_file(target);
  ASSERT_TRUE(saved) << "nothing was saved at " << target;
  // A stored ZIP: its entries' bytes stand in it as they are.
  EXPECT_EQ(saved->substr(0, 4), std::string("PK\x03\x04", 4)) << "not a ZIP file";
  EXPECT_NE(saved->find("Lot Number,Title,Description,Quantity,Category,Condition,Minimum Estimate Each,"
                        "Maximum Estimate Each,Start Bid Each,Total Reserve\r\n"),
            std::string::npos);
  EXPECT_NE(saved->find("\"Pocket watch, brass\""), std::string::npos);
  EXPECT_NE(saved->find("Café sign"), std::string::npos);
  // HiBid's number is the lot number's digits: the watch's photo goes as photos/{digits}-1.jpg.
  EXPECT_TRUE(std::regex_search(*saved, std::regex("photos/[0-9]{12}-1\\.jpg"))) << "no photo in the archive";
  EXPECT_NE(saved->find("\xFF\xD8\xFF"), std::string::npos) << "the photo's JPEG bytes are missing";

  driver.wait_for("document.body.textContent.includes('Exported 2 lots for HiBid')", "the export's confirmation");
  const Json exported = driver.js(
      "const lots = await (await fetch('/api/lots')).json();"
      "return lots.filter(l => l.listings.some(x => x.platform === 'HIBID' && x.exportedAt)).length;");
  EXPECT_EQ(exported.integer(), 2);
  std::cout << "screenshot: " << driver.screenshot(folder.string(), "exported") << std::endl;
}

}  // namespace
}  // namespace gavelry::window_test
