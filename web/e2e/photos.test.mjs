import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, beforeEach, describe, it } from "node:test";
import { pageSuite } from "./pageSuite.mjs";
import { watchAppPage } from "./pageWatch.mjs";
import { storeApi } from "./storeApi.mjs";

// A lot's photos against the real backend: real image files go through the
// file input and a drop, the server makes the copies, and the page shows
// what the API holds. The tests tell one story in order.

const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-photos-e2e-"));
const suite = pageSuite({ data: path.join(dataDir, "store.db") });
after(() => rmSync(dataDir, { recursive: true, force: true }));

/** Writes an image made by ImageMagick's convert from `source` (e.g. "gradient:red-blue") at `size`. */
function image(name, size, source) {
  const file = path.join(dataDir, name);
  execFileSync("convert", ["-size", size, source, file]);
  return file;
}
const FRONT = image("front.jpg", "800x600", "gradient:red-blue");
const BACK = image("back.png", "640x480", "gradient:green-yellow");
const SIDE = image("side.jpg", "600x800", "gradient:purple-orange");
const CRATE = image("crate.jpg", "1024x768", "gradient:white-black");
const NOTES = path.join(dataDir, "notes.txt");
writeFileSync(NOTES, "not an image\n");
// A JPEG cut off after its first kilobytes: the server cannot read it whole.
const BROKEN = path.join(dataDir, "broken.jpg");
writeFileSync(BROKEN, readFileSync(image("whole.jpg", "1600x1200", "plasma:fractal")).subarray(0, 4000));

const TITLE = "Brass Lamps";

let page;
let api;
let apiRequests;

beforeEach(() => {
  ({ page } = suite);
  api = storeApi(suite.app);
  ({ api: apiRequests } = watchAppPage(suite));
});

const main = () => page.locator("main");
const card = (title) => main().locator(".group").filter({ has: page.getByRole("heading", { level: 2, name: title, exact: true }) });
const dialog = (heading) => page.locator(".rounded-2xl").filter({ has: page.getByRole("heading", { level: 2, name: heading, exact: true }) });
const tiles = (scope) => scope.getByRole("list", { name: "Photos of the lot" }).getByRole("listitem");
const tile = (scope, number) => tiles(scope).nth(number - 1);
const lotId = async () => (await api.lots()).find((lot) => lot.title === TITLE).id;
const storedIds = async () => (await api.photos(await lotId())).map((photo) => String(photo.id));

/** The photo ids the gallery shows, read from its thumbnails. */
const shownIds = (scope) =>
  tiles(scope)
    .locator("img")
    .evaluateAll((images) => images.map((image) => image.getAttribute("src").match(/\/api\/photos\/([^/]+)\/thumb$/)[1]));

/**
 * Waits until the gallery shows exactly the `count` photos the store holds,
 * in its order, and that order is `expected` when given; gives their ids.
 */
async function galleryFollowsStore(scope, count, expected) {
  let stored = [];
  let shown = [];
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  for (let tries = 0; tries < 50; tries += 1) {
    [stored, shown] = [await storedIds(), await shownIds(scope)];
    if (stored.length === count && same(shown, stored) && (expected === undefined || same(stored, expected))) return stored;
    await page.waitForTimeout(100);
  }
  throw new Error(`the gallery shows ${JSON.stringify(shown)}, the store holds ${JSON.stringify(stored)}; ${JSON.stringify(expected ?? count)} was expected`);
}

/** A refusal as the page words it, with the id the server logged it under on a line of its own. */
const refusalOf = (name) => new RegExp(`^Could not add ${name.replace(".", "\\.")}: .+\\. Nothing was changed\\.\nRequest id: [0-9a-f]+$`);

const hasFocus = (locator) => locator.evaluate((element) => element === document.activeElement);

/** Every image in the page has loaded and was decoded into pixels. */
const imagesLoaded = (scope) =>
  scope.locator("img").evaluateAll((images) => Promise.all(images.map((image) => image.decode().then(() => image.naturalWidth > 0, () => false))));

async function pick(title, item) {
  await card(title).locator("button:has(svg.lucide-ellipsis-vertical)").press("Enter");
  await card(title).getByRole("menuitem", { name: item, exact: true }).press("Enter");
}

describe("a lot's photos", () => {
  it("are offered right after the lot is created; a refused file is named and the others kept", async () => {
    await suite.open("/lots", "Auction Lots");
    await page.getByRole("button", { name: "Create Lot" }).first().click();
    const form = dialog("Create Auction Lot");
    await form.getByLabel("Title").fill(TITLE);
    await form.getByLabel("Starting Price").fill("40");
    await form.getByRole("button", { name: "Create Lot" }).click();

    const step = dialog("Add Photos");
    await step.getByText(/No photos yet/).waitFor();
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), step.getByRole("button", { name: "Add photos" }).click()]);
    assert.equal(chooser.isMultiple(), true);
    await chooser.setFiles([FRONT, NOTES, BACK]);

    await step.getByRole("progressbar", { name: "Adding photos" }).waitFor();
    await step.getByRole("progressbar").waitFor({ state: "detached" });
    const refused = step.getByRole("list", { name: "Files not added" });
    assert.match(await refused.innerText(), refusalOf("notes.txt"));
    const [cover] = await galleryFollowsStore(step, 2);
    assert.equal(await tile(step, 1).getByText("Cover", { exact: true }).isVisible(), true);
    assert.equal(await step.getByRole("heading", { name: "Photos (2 of 24)" }).isVisible(), true);
    assert.deepEqual(await imagesLoaded(step), [true, true]);

    const uploads = apiRequests.requests.filter((request) => /^POST \/api\/lots\/[^/]+\/photos$/.test(request));
    assert.equal(uploads.length, 3, "one request for each file, one after another");
    await step.getByRole("button", { name: "Done" }).click();

    await card(TITLE).getByText("2 photos").waitFor();
    const shownCover = card(TITLE).getByRole("img", { name: `Cover of ${TITLE}` });
    assert.equal(await shownCover.getAttribute("src"), `/api/photos/${cover}/thumb`);
    assert.deepEqual(await imagesLoaded(card(TITLE)), [true]);
    const lot = await api.lot(await lotId());
    assert.deepEqual([lot.photoCount, String(lot.coverPhotoId)], [2, cover]);
  });

  it("are added in the details too; a broken image is refused and the same file again is not added twice", async () => {
    await suite.open("/lots", "Auction Lots");
    await pick(TITLE, "View");
    const details = dialog(TITLE);
    await tiles(details).first().waitFor();
    await details.getByLabel("Photo files").setInputFiles([SIDE, BROKEN, FRONT]);
    await details.getByRole("progressbar").waitFor({ state: "detached" });

    assert.match(await details.getByRole("list", { name: "Files not added" }).innerText(), refusalOf("broken.jpg"));
    await details.getByText("Already on this lot, so not added again: front.jpg.").waitFor();
    await galleryFollowsStore(details, 3);
  });

  it("take a new cover and a new order, each shown as the store keeps it", async () => {
    await suite.open("/lots", "Auction Lots");
    await pick(TITLE, "View");
    const details = dialog(TITLE);
    const before = await galleryFollowsStore(details, 3);

    await tile(details, 3).getByRole("button", { name: "Make cover" }).click();
    const covered = await galleryFollowsStore(details, 3, [before[2], before[0], before[1]]);
    assert.equal(await tile(details, 1).getByText("Cover", { exact: true }).isVisible(), true);

    // Dragging the last photo onto the first puts it first.
    await tile(details, 3).dragTo(tile(details, 1));
    const dragged = await galleryFollowsStore(details, 3, [covered[2], covered[0], covered[1]]);

    await tile(details, 1).getByRole("button", { name: "Move right" }).click();
    await galleryFollowsStore(details, 3, [dragged[1], dragged[0], dragged[2]]);
    const orders = apiRequests.sent.filter((request) => request.body && request.body.startsWith('{"order"'));
    assert.deepEqual(JSON.parse(orders[0].body), { order: covered });

    await details.getByRole("button", { name: "Close" }).click();
    const [cover] = await storedIds();
    await card(TITLE).locator(`img[src="/api/photos/${cover}/thumb"]`).waitFor();
  });

  it("show one photo larger, with the ones before and after", async () => {
    await suite.open("/lots", "Auction Lots");
    await pick(TITLE, "View");
    const details = dialog(TITLE);
    const ids = await galleryFollowsStore(details, 3);

    await tile(details, 2).getByRole("button", { name: "View photo 2" }).click();
    const large = details.getByRole("img", { name: /^Photo \d of 3$/ });
    assert.equal(await large.getAttribute("src"), `/api/photos/${ids[1]}`);
    assert.deepEqual(await imagesLoaded(details), [true]);
    await details.getByRole("button", { name: "Next photo" }).click();
    assert.equal(await large.getAttribute("src"), `/api/photos/${ids[2]}`);
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("ArrowLeft");
    assert.equal(await large.getAttribute("src"), `/api/photos/${ids[0]}`);
    await details.getByRole("button", { name: "All photos" }).click();
    await tiles(details).first().waitFor();
    const opener = tile(details, 2).getByRole("button", { name: "View photo 2" });
    assert.equal(await hasFocus(opener), true, "the thumbnail that opened the viewer has the focus back");

    // Escape closes the viewer alone and the focus is back on its thumbnail; a second Escape closes the details.
    await page.keyboard.press("Enter");
    await large.waitFor();
    await page.keyboard.press("ArrowRight");
    assert.equal(await large.getAttribute("src"), `/api/photos/${ids[2]}`);
    await page.keyboard.press("Escape");
    await large.waitFor({ state: "detached" });
    assert.equal(await details.isVisible(), true, "the details stay open");
    assert.equal(await hasFocus(opener), true);
    await page.keyboard.press("Escape");
    await details.waitFor({ state: "detached" });
  });

  it("are deleted only after asking, and the card follows", async () => {
    await suite.open("/lots", "Auction Lots");
    await pick(TITLE, "View");
    const details = dialog(TITLE);
    const before = await galleryFollowsStore(details, 3);

    await tile(details, 1).getByRole("button", { name: "Delete" }).click();
    await tile(details, 1).getByText("Delete this photo?").waitFor();
    await tile(details, 1).getByRole("button", { name: "Cancel" }).click();
    assert.deepEqual(await storedIds(), before, "Cancel deletes nothing");

    await tile(details, 1).getByRole("button", { name: "Delete" }).click();
    await tile(details, 1).getByRole("button", { name: "Delete" }).click();
    const after = await galleryFollowsStore(details, 2, before.slice(1));
    assert.equal((await api.call("GET", `/api/photos/${before[0]}/thumb`)).status, 404);

    await details.getByRole("button", { name: "Close" }).click();
    await card(TITLE).getByText("2 photos").waitFor();
    await card(TITLE).locator(`img[src="/api/photos/${after[0]}/thumb"]`).waitFor();
  });

  it("dropped onto a card are added to that lot, and the lots page loads thumbnails only", async () => {
    const images = [];
    page.on("request", (request) => {
      if (request.url().includes("/api/photos/")) images.push(new URL(request.url()).pathname);
    });
    await suite.open("/lots", "Auction Lots");
    await card(TITLE).getByRole("img").waitFor();
    const files = await page.evaluateHandle(
      ([name, bytes]) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], name, { type: "image/jpeg" }));
        return transfer;
      },
      ["crate.jpg", [...readFileSync(CRATE)]],
    );
    const target = card(TITLE);
    await target.dispatchEvent("dragenter", { dataTransfer: files });
    await target.getByText("Drop to add photos").waitFor();
    await target.dispatchEvent("dragover", { dataTransfer: files });
    await target.dispatchEvent("drop", { dataTransfer: files });

    const details = dialog(TITLE);
    await galleryFollowsStore(details, 3);
    await details.getByRole("button", { name: "Close" }).click();
    await card(TITLE).getByText("3 photos").waitFor();
    assert.ok(images.length > 0);
    const fullSize = images.filter((pathname) => !pathname.endsWith("/thumb"));
    assert.deepEqual(fullSize, [], "the page and its gallery asked for thumbnails only");
  });
});
