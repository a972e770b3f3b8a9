// The lot import in the real window, in store mode: a CSV file chosen in the
// GTK file chooser is checked, then imported on confirmation. The file goes
// to the app's own scheme as its bytes; a file sent as it was once brought
// the whole window down.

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

TEST(LotImport, ACsvFileChosenInTheFileChooserIsCheckedThenImported) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under with_display.sh";
  const std::filesystem::path folder = screenshot_directory("import");
  const std::filesystem::path csv = folder / "lots from the sale.csv";
  std::ofstream(csv, std::ios::binary) << "title,platform,startingPrice,description\r\n"
                                          "Pocket Watch,HIBID,40,\"Brass, engraved\"\r\n"
                                          "Café Sign,OTHER,12.5,\r\n";
  ProbeClient app({"--data", (folder / "store" / "gavelry.db").string()});
  PageDriver driver(app);
  driver.choose_in_sidebar("Settings", "/settings");
  driver.wait_for("!!document.querySelector('input[aria-label=\"CSV file of lots\"]')", "the import row");
  // The import row is at the foot of the page: brought into sight as a user scrolls to it.
  driver.js("journey.named('span', 'Choose File').scrollIntoView({block: 'center'}); return true;");
  driver.wait_until_still();

  driver.click("journey.named('span', 'Choose File')", "the Choose File button");
  const std::optional<Json> chooser = file_chooser(app);
  ASSERT_TRUE(chooser) << "no file chooser over the window after Choose File";
  const std::string chose = choose_in_file_chooser(app, driver, csv.string());
  ASSERT_TRUE(chose.empty()) << chose;

  driver.wait_for("!!journey.named('button', 'Import 2 Lots')", "the checked file's Import button");
  ASSERT_FALSE(app.process().wait(std::chrono::milliseconds(0)).has_value()) << "the window went down with the file";
  std::cout << "screenshot: " << driver.screenshot(folder.string(), "checked") << std::endl;
  driver.click("journey.named('button', 'Import 2 Lots')", "the Import 2 Lots button");
  driver.wait_for("[...document.querySelectorAll('[role=status]')].some(s => s.textContent.includes('Imported 2 lots.'))",
                  "the import's confirmation");

  const Json titles = driver.js("const r = await fetch('/api/lots'); return JSON.stringify((await r.json()).map(l => l.title).sort());");
  EXPECT_EQ(titles.str(), "[\"Café Sign\",\"Pocket Watch\"]");
  std::cout << "screenshot: " << driver.screenshot(folder.string(), "imported") << std::endl;
}

}  // namespace
}  // namespace gavelry::window_test
