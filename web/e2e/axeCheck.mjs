// Runs axe-core in the page and sorts what it finds. The page's content
// security policy refuses injected script tags, so the engine's source is
// evaluated through the browser's debugging protocol instead.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";

const axeSource = readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// How many generations make an element's look: enough to tell one
// component's part from another's, few enough that the wrappers each mode
// puts around a shared component do not count.
const LINEAGE_DEPTH = 5;

/**
 * Every rule axe finds broken on the page as it stands (or only in the
 * element matching the selector `within`), one entry per element:
 * { rule, impact, target, html, summary }, and for `color-contrast` also the
 * ratio measured and needed, and the element's `look`: its tag and classes
 * and those of its ancestors, which make the same part of a component
 * recognisable on another page or in another mode.
 */
export async function axeViolations(page, within) {
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(await axeSource);
  return page.evaluate(async ([scope, LINEAGE]) => {
    const { violations } = await window.axe.run(scope ?? document, { resultTypes: ["violations"] });
    return violations.flatMap((violation) =>
      violation.nodes.map((node) => {
        const entry = {
          rule: violation.id,
          impact: node.impact,
          target: node.target.join(" "),
          html: node.html.replace(/\s+/g, " ").slice(0, 200),
          summary: node.failureSummary,
        };
        if (violation.id !== "color-contrast") return entry;
        const data = node.any[0]?.data ?? {};
        // The element and its ancestors by tag and classes: the same part of
        // the same component, whatever its text or its place in a list.
        const lineage = [];
        let element = document.querySelector(node.target[0]);
        for (let depth = 0; depth < LINEAGE && element && element !== document.body; depth += 1, element = element.parentElement) {
          lineage.push(`${element.tagName.toLowerCase()}.${(element.getAttribute("class") ?? "").trim().split(/\s+/).sort().join(".")}`);
        }
        return { ...entry, look: lineage.join(" < "), ratio: data.contrastRatio, expected: data.expectedContrastRatio };
      }),
    );
  }, [within, LINEAGE_DEPTH]);
}

/** One line per element, for a test's output or its failure message. */
export const describeViolation = (entry) =>
  entry.ratio === undefined
    ? `${entry.rule} (${entry.impact}) ${entry.target}: ${entry.html}`
    : `${entry.rule} ${entry.ratio}:1, needs ${entry.expected}: ${entry.html}`;

/**
 * Asserts that axe finds nothing on the page (`where` names it in messages)
 * but the colour contrast the demo already has. `contrast.demo` is a Set the
 * demo's pages fill with the looks of their low-contrast elements; store
 * mode passes the same Set as `contrast.shared`, and any element of its own
 * whose look is not in it fails. What is let pass is given to `report`, a line at a time;
 * `within` narrows the check to one element (an open dialog).
 */
export async function assertNoViolations(page, where, contrast, report, within) {
  const found = await axeViolations(page, within);
  const tolerated = [];
  const failing = [];
  for (const entry of found) {
    if (entry.rule === "color-contrast" && contrast.demo) {
      contrast.demo.add(entry.look);
      tolerated.push(entry);
    } else if (entry.rule === "color-contrast" && contrast.shared?.has(entry.look)) tolerated.push(entry);
    else failing.push(entry);
  }
  if (tolerated.length > 0) {
    report(`${where}: ${tolerated.length} element(s) in the demo's colours below contrast`);
    for (const entry of tolerated) report(`  ${describeViolation(entry)}`);
  }
  assert.deepEqual(failing.map(describeViolation), [], `${where}: axe finds violations`);
  return found;
}
