// The frame every browser suite shares: one server and browser for the file,
// a fresh page for each test, and no test may leave an uncaught page error.
import assert from "node:assert/strict";
import { after, afterEach, before, beforeEach } from "node:test";
import { startApp } from "./harness.mjs";
import { waitForHeading } from "./layoutProbes.mjs";

/**
 * Registers the shared hooks; `suite.app` and `suite.page` are live during each
 * test, and `suite.open(path, heading)` loads a route and waits for its page.
 * `options` go to `startApp` (a `data` file puts the server in store mode).
 */
export function pageSuite(options) {
  const suite = {
    app: undefined,
    page: undefined,
    async open(path, heading) {
      await suite.page.goto(suite.app.url(path));
      await waitForHeading(suite.page, heading);
    },
  };
  let pageErrors = [];

  before(async () => {
    suite.app = await startApp(options);
  });

  after(async () => {
    await suite.app?.stop();
  });

  beforeEach(async () => {
    suite.page = await suite.app.context.newPage();
    pageErrors = [];
    suite.page.on("pageerror", (error) => pageErrors.push(error));
  });

  afterEach(async () => {
    await suite.page.close();
    assert.deepEqual(pageErrors, [], "the page threw");
  });

  return suite;
}
