// Saves screenshots of the bids, schedule, analytics and settings pages for a visual check:
//   node e2e/captureBidsToSettings.mjs [output directory, default e2e/artifacts]
import { captureSession } from "./captureSession.mjs";
import { waitForHeading, waitForRailWidth } from "./layoutProbes.mjs";
import { waitForAnimations } from "./pageProbes.mjs";

await captureSession(async ({ app, page, save }) => {
  const show = async (route, heading) => {
    await page.goto(app.url(route));
    await waitForHeading(page, heading);
    await waitForRailWidth(page, 70);
    await waitForAnimations(page);
  };

  await show("/bids", "Bids");
  await save("bids-table");
  await save("bids-table-full", { fullPage: true });
  await page.getByRole("button", { name: "Filters" }).click();
  await page.locator("main select").selectOption("PROXIBID");
  await waitForAnimations(page);
  await save("bids-filtered-empty");
  await page.locator("main select").selectOption("ALL");
  await page.getByRole("button", { name: "Filters" }).click();
  await page.getByRole("button", { name: "Cards" }).click();
  await waitForAnimations(page);
  await save("bids-cards");

  await show("/schedule", "Schedule");
  await save("schedule");
  await page.getByRole("button", { name: "Next month" }).click();
  await waitForAnimations(page);
  await save("schedule-next-month");

  await show("/analytics", "Analytics");
  await save("analytics");
  await page.locator("main").evaluate((main) => main.scrollTo(0, main.scrollHeight));
  await save("analytics-bottom");

  await show("/settings", "Settings");
  await save("settings");
  await page.getByRole("button", { name: "Save Changes" }).click();
  await page.getByRole("button", { name: "Saved" }).waitFor();
  await save("settings-saved");
  await page.locator("main").evaluate((main) => main.scrollTo(0, main.scrollHeight));
  await waitForAnimations(page);
  await save("settings-bottom");
});
