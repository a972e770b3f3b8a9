// @vitest-environment node
import { readFileSync, readdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { importFaults, roomOf } from "./importRules";

const WEB = fileURLToPath(new URL("..", import.meta.url));

/** Every file of the document, sources with their text; others (styles, tables) only by name, as import targets. */
function documentFiles(): Map<string, string> {
  const files = new Map<string, string>();
  for (const entry of readdirSync(WEB, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const path = `${entry.parentPath}/${entry.name}`.slice(WEB.length).replace(/\\/g, "/").replace(/^\//, "");
    if (path.startsWith("node_modules/")) continue;
    files.set(path, /\.tsx?$/.test(path) ? readFileSync(`${WEB}/${path}`, "utf8") : "");
  }
  return files;
}

describe("the document's imports", () => {
  it("keep to the rooms' rules, keep demo and store apart and form no cycle", () => {
    const files = documentFiles();
    // A walk that found nothing would pass any rule.
    expect(files.has("pages/lots/StoreLotsPage.tsx") && files.has("data/store/storeCall.ts")).toBe(true);
    expect(importFaults(files)).toEqual([]);
  });
});

// A small document that keeps every rule; each case below adds one import.
const BASE: Record<string, string> = {
  "domain/index.ts": `export const ALL = "ALL";`,
  "ui/index.ts": `import { ALL } from "../domain";`,
  "data/index.ts": `import { ALL } from "../domain";`,
  "data/demo/index.ts": `import { ALL } from "../../data";`,
  "data/store/index.ts": `import type { ALL } from "..";`,
  "pages/lots/LotGrid.tsx": `import { Card } from "../../ui";`,
  "pages/lots/DemoLots.tsx": `import { useLotList } from "../../data/demo";\nimport { LotGrid } from "./LotGrid";`,
  "pages/lots/StoreLots.tsx": `import { useStoreLots } from "../../data/store";\nimport { LotGrid } from "./LotGrid";`,
  "pages/lots/LotsPage.tsx": `import { DemoLots } from "./DemoLots";\nimport { StoreLots } from "./StoreLots";`,
  "pages/bids/BidsPage.tsx": `import { Card } from "../../ui";`,
  "testing/stubFetch.ts": `import { vi } from "vitest";`,
  "pages/lots/LotsPage.test.tsx": `import { stubFetch } from "../../testing/stubFetch";\nimport { LotsPage } from "./LotsPage";`,
  "router.tsx": `import { LotsPage } from "./pages/lots/LotsPage";\nimport { BidsPage } from "./pages/bids/BidsPage";`,
  "styles/index.css": "",
  "main.tsx": `import "./styles/index.css";\nimport { router } from "./router";`,
};

const withFiles = (changes: Record<string, string>) => new Map(Object.entries({ ...BASE, ...changes }));
const adding = (path: string, line: string) => withFiles({ [path]: `${BASE[path]}\n${line}` });

describe("import rules", () => {
  it("pass the small document", () => {
    expect(importFaults(new Map(Object.entries(BASE)))).toEqual([]);
  });

  it.each<[string, Map<string, string>, string]>([
    [
      "a store variant importing the demo stack",
      adding("pages/lots/StoreLots.tsx", `import { listOrSamples } from "../../data/demo";`),
      "pages/lots/StoreLots.tsx uses both the demo and the store data stack",
    ],
    [
      "a demo variant reaching the store stack through a shared part, by a type alone",
      adding("pages/lots/LotGrid.tsx", `import type { StoreAnswer } from "../../data/store";`),
      "pages/lots/DemoLots.tsx uses the demo data stack but reaches the store one: pages/lots/DemoLots.tsx -> pages/lots/LotGrid.tsx -> data/store/index.ts",
    ],
    [
      "the store stack importing the demo stack",
      adding("data/store/index.ts", `export * from "../demo";`),
      "data/store/index.ts imports data/demo/index.ts: data/store may not import data/demo",
    ],
    [
      "the shared data importing a stack",
      adding("data/index.ts", `export { useStoreLots } from "./store";`),
      "data/index.ts imports data/store/index.ts: data may not import data/store",
    ],
    [
      "a page importing another page",
      adding("pages/bids/BidsPage.tsx", `import { LotGrid } from "../lots/LotGrid";`),
      "pages/bids/BidsPage.tsx imports pages/lots/LotGrid.tsx: a page never imports another page",
    ],
    [
      "data importing a page, by a dynamic import",
      adding("data/demo/index.ts", `const page = import("../../pages/bids/BidsPage");`),
      "data/demo/index.ts imports pages/bids/BidsPage.tsx: data/demo may not import pages",
    ],
    [
      "the kit importing data",
      adding("ui/index.ts", `export { useInStoreMode } from "../data";`),
      "ui/index.ts imports data/index.ts: ui may not import data",
    ],
    [
      "a page's code (not its test) importing a test helper",
      adding("pages/bids/BidsPage.tsx", `import { stubFetch } from "../../testing/stubFetch";`),
      "pages/bids/BidsPage.tsx imports testing/stubFetch.ts: pages may not import testing",
    ],
    [
      "a cycle of type-only imports",
      withFiles({
        "pages/bids/bidRow.ts": `import type { BidsPage } from "./BidsPage";`,
        "pages/bids/BidsPage.tsx": `import { row } from "./bidRow";`,
      }),
      "import cycle: pages/bids/BidsPage.tsx, pages/bids/bidRow.ts",
    ],
    [
      "an import of no file",
      adding("pages/bids/BidsPage.tsx", `import { gone } from "./Gone";`),
      "pages/bids/BidsPage.tsx imports ./Gone, which is no file of the document",
    ],
  ])("refuse %s", (_case, files, fault) => {
    expect(importFaults(files)).toContain(fault);
  });

  it("take no notice of import text inside strings or comments", () => {
    const files = adding("pages/bids/BidsPage.tsx", `// import { LotGrid } from "../lots/LotGrid";\nconst text = 'import "../lots/LotGrid"';`);
    expect(importFaults(files)).toEqual([]);
  });

  it.each([
    ["domain/records.ts", "domain", undefined],
    ["data/shapes.ts", "data", undefined],
    ["data/demo/requests.ts", "data/demo", undefined],
    ["data/store/requests.ts", "data/store", undefined],
    ["pages/lots/LotsPage.tsx", "pages", "lots"],
    ["pages/wrongShapeAnswers.test.tsx", "top", undefined],
    ["router.tsx", "top", undefined],
  ])("place %s in room %s", (path, room, area) => {
    expect(roomOf(path)).toEqual({ room, area });
  });
});
