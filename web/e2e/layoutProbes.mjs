import assert from "node:assert/strict";

// Page-side readings of the layout, kept in one place so the checks read plainly.

/**
 * The desktop rail: the first box of the layout row. The mobile drawer shares
 * the open flag, so while the rail is open a hidden second copy of the
 * sidebar exists; every reading is scoped to the rail.
 */
export const RAIL = "#root > div > :first-child";
const RAIL_LABEL = `${RAIL} nav a span + span`;

/** Waits until the rail is exactly `width` px wide: its animation has ended there. */
export const waitForRailWidth = (page, width) =>
  page.waitForFunction(
    ([selector, target]) => {
      const rail = document.querySelector(selector);
      return rail !== null && Math.abs(rail.getBoundingClientRect().width - target) < 0.01;
    },
    [RAIL, width],
  );

const HIGHLIGHT_READER = `${RAIL} nav a`;

/** Labels of the rail's links drawn with the yellow highlight. */
export const highlightedLinks = (page) =>
  page.$$eval(HIGHLIGHT_READER, (links) =>
    links.filter((link) => getComputedStyle(link).backgroundColor === "rgb(241, 196, 15)").map((link) => link.textContent),
  );

/**
 * Asserts the highlighted links once the page has had its chance to get
 * there: a route change re-renders after the URL changes, and the colours
 * then take a 150 ms transition.
 */
export async function assertHighlighted(page, expected) {
  await page
    .waitForFunction(
      ([selector, want]) =>
        JSON.stringify(
          [...document.querySelectorAll(selector)]
            .filter((link) => getComputedStyle(link).backgroundColor === "rgb(241, 196, 15)")
            .map((link) => link.textContent),
        ) === want,
      [HIGHLIGHT_READER, JSON.stringify(expected)],
    )
    .catch(() => {});
  assert.deepEqual(await highlightedLinks(page), expected);
}

/** Waits for the routed page's level-1 heading to read exactly `text`. */
export const waitForHeading = (page, text) =>
  page.locator("main h1").filter({ hasText: new RegExp(`^${text}$`) }).waitFor();

/** The texts the rail shows only while open: link labels, word mark, version line. */
export const RAIL_TEXTS = [RAIL_LABEL, `${RAIL} img + div`, `${RAIL} nav + div > div`];

/**
 * Waits until every open-only text of the rail is shown at full opacity
 * (`shown` true) or has faded out and left the layout (`shown` false).
 */
export const waitForRailTexts = (page, shown) =>
  page.waitForFunction(
    ([selectors, wantShown]) =>
      selectors.every((selector) => {
        const elements = [...document.querySelectorAll(selector)];
        return (
          elements.length > 0 &&
          elements.every((element) => {
            const style = getComputedStyle(element);
            return wantShown ? style.display !== "none" && style.opacity === "1" : style.display === "none";
          })
        );
      }),
    [RAIL_TEXTS, shown],
  );
