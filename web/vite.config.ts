import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";

// The build lands in ../dist, which the host packs into its asset store.
export default defineConfig({
  root: fileURLToPath(new URL(".", import.meta.url)),
  plugins: [react(), tailwindcss()],
  server: { port: 5176, strictPort: true },
  build: {
    outDir: fileURLToPath(new URL("../dist", import.meta.url)),
    emptyOutDir: true,
    // Nothing is preloaded: the polyfill would only watch every DOM change at start-up.
    modulePreload: { polyfill: false },
    // One script file: the host packs and hashes exactly the files of dist/.
    rolldownOptions: { output: { codeSplitting: false } },
  },
  test: {
    environment: "jsdom",
    include: ["**/*.test.{ts,tsx}"],
    exclude: ["node_modules/**", "e2e/**"],
    setupFiles: ["./testing/setup.ts"],
    // A guard against a hang only: beside other builds a form test that types
    // through several dialogs can pass 5 s without anything being wrong.
    testTimeout: 20_000,
    // A zone away from UTC (and off the whole hour) so local-time formatting is really exercised.
    env: { TZ: "Asia/Kolkata" },
  },
});
