// What every screenshot script shares: the output folder (the first
// argument, default e2e/artifacts), one server and browser page, and `save`,
// which writes a named PNG and prints its path. The server comes from
// $GAVELRY_SERVER as in the browser suite; `appOptions` go to `startApp`.
import { mkdir } from "node:fs/promises";
import path from "node:path";
import { startApp } from "./harness.mjs";

export async function captureSession(shoot, appOptions) {
  const outputDir = path.resolve(process.argv[2] ?? "e2e/artifacts");
  await mkdir(outputDir, { recursive: true });
  const app = await startApp(appOptions);
  try {
    const page = await app.context.newPage();
    const save = async (name, options = {}) => {
      const file = path.join(outputDir, `${name}.png`);
      await page.screenshot({ path: file, ...options });
      console.log(file);
    };
    await shoot({ app, page, save });
  } finally {
    await app.stop();
  }
}
