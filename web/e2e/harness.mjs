// Starts the app's loopback server and a headless Chromium for the browser suite.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const webDir = path.dirname(path.dirname(fileURLToPath(import.meta.url)));

const CHROMIUM_ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

/**
 * Spawns `$GAVELRY_SERVER --port 0` and resolves with the URL it prints
 * first. With `data` (a database file) the server runs in store mode.
 */
export async function startServer({ data } = {}) {
  const binary = process.env.GAVELRY_SERVER ?? path.resolve(webDir, "../build/host/gavelry-server");
  const args = [...(data === undefined ? [] : ["--data", data]), "--port", "0"];
  const server = spawn(binary, args, { stdio: ["ignore", "pipe", "inherit"] });
  const exited = once(server, "exit").then(([code, signal]) => {
    throw new Error(`${binary} ended before printing its URL (code ${code}, signal ${signal})`);
  });
  const failed = once(server, "error").then(([error]) => {
    throw new Error(`cannot start ${binary}: ${error.message}`);
  });
  const lines = createInterface({ input: server.stdout });
  const firstLine = once(lines, "line").then(([line]) => line.trim());
  const url = await Promise.race([firstLine, exited, failed]);
  exited.catch(() => {});
  failed.catch(() => {});
  return {
    url: new URL(url),
    async stop() {
      lines.close();
      if (server.exitCode === null && server.signalCode === null) {
        const gone = once(server, "exit");
        server.kill("SIGTERM");
        await gone;
      }
    },
  };
}

/** A Chromium with a fresh profile; `close` also removes the profile. */
export async function launchBrowser() {
  const userDataDir = await mkdtemp(path.join(tmpdir(), "gavelry-e2e-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 1280, height: 800 },
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(userDataDir, { recursive: true, force: true });
    },
  };
}

/** Starts server and browser together (`options` as for `startServer`); `stop` ends both. */
export async function startApp(options) {
  const server = await startServer(options);
  try {
    const browser = await launchBrowser();
    return {
      url: (route) => new URL(route, server.url).href,
      context: browser.context,
      async stop() {
        await browser.close();
        await server.stop();
      },
    };
  } catch (error) {
    await server.stop();
    throw error;
  }
}
