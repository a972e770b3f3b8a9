// The frame every browser suite shares: one server and browser for the file,
// a fresh page for each test, and no test may leave an uncaught page error.
import assert from "node:assert/strict";
import { after, afterEach, before, beforeEach } from "node:test";
import { startApp } from "./harness.mjs";

/** Registers the shared hooks; `suite.app` and `suite.page` are live during each test. */
export function pageSuite() {
  const suite = { app: undefined, page: undefined };
  let pageErrors = [];

  before(async () => {
    suite.app = await startApp();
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
