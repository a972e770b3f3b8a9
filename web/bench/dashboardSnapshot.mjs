// Writes a static snapshot of the rendered dashboard: the document as the
// page left it once its motion had ended, with our CSS and images inlined and
// every script removed. The start-up benchmark shows it in the bare engine, to
// tell what the content costs from what our script costs.
//
//   node bench/dashboardSnapshot.mjs OUT.html   (GAVELRY_SERVER names the server)
import { writeFile } from "node:fs/promises";
import { startApp } from "../e2e/harness.mjs";

const out = process.argv[2];
if (!out) {
  console.error("usage: dashboardSnapshot.mjs OUT.html");
  process.exit(2);
}

const app = await startApp();
try {
  const page = await app.context.newPage();
  await page.goto(app.url("/"));
  await page.getByRole("heading", { name: "Dashboard" }).waitFor();
  // The last motion of the dashboard is the summary strip's delayed fade.
  await page.waitForFunction(() => getComputedStyle(document.querySelector("main .grid-cols-2")).opacity === "1");
  await page.waitForTimeout(500);
  const html = await page.evaluate(async () => {
    const asDataUrl = async (url) => {
      const blob = await (await fetch(url)).blob();
      return new Promise((resolve) => {
        const reader = new FileReader();
        reader.onload = () => resolve(reader.result);
        reader.readAsDataURL(blob);
      });
    };
    const root = document.documentElement.cloneNode(true);
    for (const script of root.querySelectorAll("script, link[rel=modulepreload]")) script.remove();
    for (const link of root.querySelectorAll("link[rel=stylesheet]")) {
      const style = document.createElement("style");
      style.textContent = await (await fetch(link.href)).text();
      link.replaceWith(style);
    }
    for (const link of root.querySelectorAll("link[rel~=icon]")) link.href = await asDataUrl(link.href);
    for (const image of root.querySelectorAll("img[src]")) image.src = await asDataUrl(image.src);
    return "<!doctype html>\n" + root.outerHTML;
  });
  if (/<script/i.test(html)) throw new Error("the snapshot still holds a script");
  await writeFile(out, html);
  console.log(`${out}: ${html.length} characters`);
} finally {
  await app.stop();
}
