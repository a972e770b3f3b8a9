// Runs axe-core in the page and sorts what it finds. The page's content
// security policy refuses injected script tags, so the engine's source is
// evaluated through the browser's debugging protocol instead.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";

const axeSource = readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

/**
 * Every rule axe finds broken on the page as it stands, one entry per element:
 * { rule, impact, target, html, summary }, and for `color-contrast` also the
 * element's class list and the colours measured (`look`), which is what makes
 * the same element recognisable on another page or in another mode.
 */
export async function axeViolations(page) {
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(await axeSource);
  return page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ["violations"] });
    return violations.flatMap((violation) =>
      violation.nodes.map((node) => {
        const entry = {
          rule: violation.id,
          impact: node.impact,
          target: node.target.join(" "),
          html: node.html.slice(0, 200),
          summary: node.failureSummary,
        };
        if (violation.id !== "color-contrast") return entry;
        const data = node.any[0]?.data ?? {};
        const element = document.querySelector(node.target[0]);
        const look = `${element?.getAttribute("class") ?? ""} | ${data.fgColor} on ${data.bgColor}`;
        return { ...entry, look, ratio: data.contrastRatio, expected: data.expectedContrastRatio };
      }),
    );
  });
}

/** One line per element, for a test's output or its failure message. */
export const describeViolation = (entry) =>
  `${entry.rule} (${entry.impact}) ${entry.target}${entry.ratio === undefined ? "" : ` ratio ${entry.ratio}, needs ${entry.expected}`}\n    ${entry.html}`;

/**
 * Asserts that axe finds nothing on the page (`where` names it in messages)
 * but the colour contrast the demo already has. `contrast.demo` is a Set the
 * demo's pages fill with the looks of their low-contrast elements; store
 * mode passes the same Set as `contrast.shared`, and any element of its own
 * whose look is not in it fails. What is let pass is given to `report`.
 */
export async function assertNoViolations(page, where, contrast, report) {
  const found = await axeViolations(page);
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
    report(`${where}: ${tolerated.length} element(s) of the demo's colours below contrast\n${tolerated.map(describeViolation).join("\n")}`);
  }
  assert.deepEqual(failing.map(describeViolation), [], `${where}: axe finds violations`);
  return found;
}
