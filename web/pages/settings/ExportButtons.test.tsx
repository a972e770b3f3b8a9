import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderInStore } from "../../testing/renderInStore";
import type { Answer } from "../../testing/stubFetch";
import { NO_BACKUPS, problem, stubStore } from "../../testing/stubStore";
import { SettingsPage } from "./SettingsPage";

// Export fetches the CSV and saves it from memory through a clicked link.

interface Saved {
  href: string;
  download: string;
  text: Promise<string>;
  inDocument: boolean;
}

let saved: Saved[];
let revoked: string[];
let blobs: Map<string, Blob>;

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.spyOn(console, "error").mockImplementation(() => {});
  saved = [];
  revoked = [];
  blobs = new Map();
  let count = 0;
  // jsdom has no object URLs.
  URL.createObjectURL = (blob: Blob) => {
    const url = `blob:gavelry/${++count}`;
    blobs.set(url, blob);
    return url;
  };
  URL.revokeObjectURL = (url: string) => void revoked.push(url);
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    saved.push({ href: this.href, download: this.download, text: blobs.get(this.href)!.text(), inDocument: this.isConnected });
  });
});
afterEach(() => {
  vi.useRealTimers();
  Reflect.deleteProperty(URL, "createObjectURL");
  Reflect.deleteProperty(URL, "revokeObjectURL");
});

const csv = (body: string, disposition?: string): Answer => ({
  status: 200,
  body,
  contentType: "text/csv; charset=utf-8",
  headers: disposition === undefined ? {} : { "Content-Disposition": disposition },
});

describe("Settings with a store: export", () => {
  it.each([
    ["Export Lots", "GET /api/export/lots.csv", 'attachment; filename="gavelry-lots-20261215.csv"', "gavelry-lots-20261215.csv"],
    ["Export Bids", "GET /api/export/bids.csv", 'attachment; filename="gavelry-bids-20261215.csv"', "gavelry-bids-20261215.csv"],
    ["Export Lots", "GET /api/export/lots.csv", undefined, "lots.csv"],
    ["Export Bids", "GET /api/export/bids.csv", "attachment", "bids.csv"],
  ])("%s fetches %s and saves it as the server names it (%s)", async (button, request, disposition, fileName) => {
    const body = "id,lotId\r\n1,AL-20261215-0001\r\n";
    const { sent } = stubStore({ ...NO_BACKUPS, [request]: csv(body, disposition) });
    renderInStore(<SettingsPage />);
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    await user.click(screen.getByRole("button", { name: button }));

    await waitFor(() => expect(saved).toHaveLength(1));
    expect(sent().map((call) => call.request)).toEqual(["GET /api/backups", "GET /api/settings", request]);
    expect(saved[0]).toMatchObject({ href: "blob:gavelry/1", download: fileName, inDocument: true });
    expect(await saved[0].text).toBe(body);
    expect(document.querySelector('a[href^="blob:"]')).toBeNull();
    // The object URL outlives the click long enough for the download to read it, then goes.
    expect(revoked).toEqual([]);
    vi.advanceTimersByTime(40_000);
    expect(revoked).toEqual(["blob:gavelry/1"]);
  });

  it("the button is busy until the answer arrives", async () => {
    let answer: (response: Response) => void = () => {};
    vi.stubGlobal("fetch", vi.fn(() => new Promise<Response>((resolve) => (answer = resolve))));
    renderInStore(<SettingsPage />);
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    await user.click(screen.getByRole("button", { name: "Export Lots" }));
    expect(screen.getByRole("button", { name: "Export Lots" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Export Bids" })).toBeDisabled();
    answer(new Response("id\r\n", { status: 200 }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Export Lots" })).toBeEnabled());
    expect(saved.map((file) => file.download)).toEqual(["lots.csv"]);
  });

  it("a failed export says so and saves nothing", async () => {
    stubStore({ ...NO_BACKUPS, "GET /api/export/bids.csv": problem(500, "The store could not be read.") });
    renderInStore(<SettingsPage />);
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    await user.click(screen.getByRole("button", { name: "Export Bids" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Could not export the bids: The store could not be read. Nothing was changed.",
    );
    expect(saved).toEqual([]);
    expect(console.error).toHaveBeenCalledWith("Failed to export bids:", expect.any(Error));
  });
});
