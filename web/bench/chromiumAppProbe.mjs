// The peer a user would pick instead of a desktop shell: Debian's Chromium in
// app mode, with a fresh profile, on gavelry-server. Speaks the start-up
// benchmark's milestones: its own launch time, the pids to leave out of the
// memory figure (this launcher), load finished and first paint (from the
// page's navigation and paint timings), and the steps between as marks.
// Stays until it is terminated.
//
//   node bench/chromiumAppProbe.mjs   (GAVELRY_SERVER names the server)
import { spawn } from "node:child_process";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { chromium } from "playwright-core";
import { startServer } from "../e2e/harness.mjs";

const launched = Date.now();
console.log(`launched ${launched}`);
console.log(`exclude ${process.pid}`);

const server = await startServer();
const profile = await mkdtemp(path.join(tmpdir(), "gavelry-chromium-app-"));
const browser = spawn(
  "/usr/bin/chromium",
  [
    `--app=${server.url.href}`,
    `--user-data-dir=${profile}`,
    "--window-size=1280,800",
    "--remote-debugging-port=0",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-sync",
    "--disable-background-networking",
    "--disable-component-update",
    "--no-sandbox",
  ],
  { stdio: "ignore" },
);
console.log(`mark server-up-browser-started ${Date.now()}`);

let ending = false;
const end = async () => {
  if (ending) return;
  ending = true;
  browser.kill("SIGTERM");
  await server.stop();
  await sleep(300);
  await rm(profile, { recursive: true, force: true });
  process.exit(0);
};
process.on("SIGTERM", end);
process.on("SIGINT", end);

// The debugging port is written to the profile once the browser listens.
let port;
for (let tries = 0; !port && tries < 600; ++tries) {
  port = await readFile(path.join(profile, "DevToolsActivePort"), "utf8")
    .then((text) => text.split("\n")[0])
    .catch(() => undefined);
  if (!port) await sleep(50);
}
const cdp = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
const page = cdp.contexts()[0].pages()[0] ?? (await cdp.contexts()[0].waitForEvent("page"));
await page.waitForLoadState("load");
const timings = await page.evaluate(async () => {
  const paint = () => performance.getEntriesByName("first-paint")[0];
  while (!paint()) await new Promise((resolve) => requestAnimationFrame(resolve));
  const navigation = performance.getEntriesByType("navigation")[0];
  const at = (ms) => performance.timeOrigin + ms;
  return {
    navigation: performance.timeOrigin,
    load: at(navigation.loadEventEnd),
    paint: at(paint().startTime),
    marks: {
      "response-end": at(navigation.responseEnd),
      "dom-content-loaded": at(navigation.domContentLoadedEventStart),
      ...Object.fromEntries(
        performance
          .getEntriesByType("paint")
          .filter((entry) => entry.name !== "first-paint")
          .map((entry) => [entry.name, at(entry.startTime)]),
      ),
    },
  };
});
// The steps on the way, as the start-up benchmark reads them.
for (const [name, at] of Object.entries(timings.marks)) console.log(`mark ${name} ${at}`);
console.log(`navigation-start ${timings.navigation}`);
console.log(`load-finished ${timings.load}`);
console.log(`first-paint ${timings.paint}`);
await new Promise(() => {}); // until terminated
