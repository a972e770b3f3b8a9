// Page-side readings for the bids, schedule, analytics and settings checks.

/**
 * Waits until no animation runs in the document but the endless ones (the
 * border beam, the spinner) and Motion's entrances have settled: the inline
 * styles that Motion writes stay the same across two polls.
 */
export const waitForAnimations = (page) =>
  page.waitForFunction(() => {
    const finite = document.getAnimations().filter((animation) => animation.effect?.getTiming().iterations !== Infinity);
    if (finite.some((animation) => animation.playState === "running")) return false;
    // Two polls in a row with nothing moving.
    const snapshot = [...document.querySelectorAll("main *")]
      .map((element) => element.getAttribute("style") ?? "")
      .join("|");
    const settled = window.__lastStyles === snapshot;
    window.__lastStyles = snapshot;
    return settled;
  }, undefined, { polling: 200 });

/** The texts of the elements matching `selector` inside `main`, in document order. */
export const textsOf = (page, selector) => page.locator(`main ${selector}`).allInnerTexts();

const POLLING = { polling: 100 };

/** Waits until the texts of `selector` inside `main` equal `expected`. */
export const waitForTexts = (page, selector, expected) =>
  page.waitForFunction(
    ([wanted, query]) =>
      JSON.stringify([...document.querySelectorAll(`main ${query}`)].map((element) => element.innerText)) === wanted,
    [JSON.stringify(expected), selector],
    POLLING,
  );

/** Waits until the element of `locator` has the computed background `colour` (colours transition). */
export async function waitForBackground(page, locator, colour) {
  const element = await locator.elementHandle();
  await page.waitForFunction(([target, wanted]) => getComputedStyle(target).backgroundColor === wanted, [element, colour], POLLING);
}

/**
 * Fixes the page's "now" (`Date.now()` and `new Date()`) at `time` from its
 * next load on, for this page only; timers and animations keep running on
 * the real clock. (The context-wide `clock` would also hold every later page.)
 */
export function fixDateInPage(page, time) {
  return page.addInitScript((fixed) => {
    const RealDate = Date;
    globalThis.Date = class extends RealDate {
      constructor(...args) {
        super(...(args.length === 0 ? [fixed] : args));
      }

      static now() {
        return fixed;
      }
    };
  }, time.getTime());
}
