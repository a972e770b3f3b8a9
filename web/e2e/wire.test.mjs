import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { startApp } from "./harness.mjs";

// What gavelry-server puts on the wire: the stored Brotli bytes for scripts,
// styles and images, cached for good when content-hashed; documents fresh
// every time. The page must still load and run under its policy.
let app;
before(async () => {
  app = await startApp();
});
after(async () => {
  await app?.stop();
});

describe("the wire", () => {
  it("loads compressed, hashed assets, runs the script, and takes them from the cache on a reload", async () => {
    const page = await app.context.newPage();
    const answers = [];
    const violations = [];
    page.on("console", (message) => {
      if (/Content Security Policy/i.test(message.text())) violations.push(message.text());
    });
    page.on("response", (response) => answers.push(response));
    await page.goto(app.url("/"));
    await page.getByRole("heading", { name: "Dashboard" }).waitFor();

    const script = answers.find((r) => new URL(r.url()).pathname.match(/^\/assets\/.*\.js$/));
    assert.ok(script, "the script bundle was fetched");
    const headers = await script.allHeaders();
    assert.equal(headers["content-encoding"], "br");
    assert.equal(headers["cache-control"], "public, max-age=31536000, immutable");
    assert.match(headers.etag, /^"[0-9a-f]{16}-br"$/);
    const document = answers.find((r) => new URL(r.url()).pathname === "/");
    assert.equal((await document.allHeaders())["cache-control"], "no-store");
    assert.equal((await document.allHeaders())["content-encoding"], undefined);

    await page.reload();
    await page.getByRole("heading", { name: "Dashboard" }).waitFor();
    const fromCache = await page.evaluate(() =>
      performance
        .getEntriesByType("resource")
        .filter((entry) => /\/assets\/.*\.js$/.test(entry.name))
        .map((entry) => entry.transferSize),
    );
    assert.deepEqual(fromCache, [0], "the reload took the bundle from the cache, sending nothing");
    assert.deepEqual(violations, []);
    await page.close();
  });
});
