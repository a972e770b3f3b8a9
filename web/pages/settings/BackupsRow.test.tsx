import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Backup, BackupList } from "../../data/store";
import { renderInStore } from "../../testing/renderInStore";
import { json, type Answer } from "../../testing/stubFetch";
import { problem, stubStore, type Routes } from "../../testing/stubStore";
import { BackupsRow } from "./BackupsRow";
import { SettingsPage } from "./SettingsPage";

// The run's zone is Asia/Kolkata (UTC+05:30): the times below are local.

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const FOLDER = "/home/ann/.local/share/gavelry/backups";
const backup = (name: string, createdAt: string, changes: Partial<Backup> = {}): Backup => ({
  name,
  createdAt,
  bytes: 1_048_576,
  lots: 120,
  kind: "automatic",
  damaged: false,
  ...changes,
});
const NEWEST = backup("gavelry-20261215-223000.db", "2026-12-15T22:30:00.000Z");
const MANUAL = backup("gavelry-20261215-100000 copy#2.db", "2026-12-15T10:00:00.000Z", { kind: "manual", bytes: 1536, lots: 1 });
const DAMAGED = backup("gavelry-20261201-023000.db", "2026-12-01T02:30:00.000Z", { bytes: 500, lots: null, damaged: true });
const listOf = (...backups: Backup[]): BackupList => ({
  supported: true,
  folder: FOLDER,
  backups,
  totalBytes: backups.reduce((sum, { bytes }) => sum + bytes, 0),
});

const normaliseSpaces = (text: string | null) => (text ?? "").replace(/[\u202f\u00a0]/g, " ");
const section = () => screen.getByRole("region", { name: "Backups" });
/** Each listed backup as [when and label, details, its button's name or null]. */
const rows = (): [string, string, string | null][] =>
  within(screen.getByRole("list", { name: "Backup files" }))
    .getAllByRole("listitem")
    .map((item) => {
      const [heading, details] = item.querySelectorAll("p");
      const button = within(item).queryByRole("button");
      return [normaliseSpaces(heading.textContent), normaliseSpaces(details.textContent), button && normaliseSpaces(button.textContent)];
    });

/** As stubStore, with every POST held until `release` is called. */
function stubStoreHoldingPosts(routes: Routes) {
  const stub = stubStore(routes);
  const answer = stub.fetchStub.getMockImplementation()!;
  let release: () => void = () => {};
  const gate = new Promise<void>((resolve) => (release = resolve));
  stub.fetchStub.mockImplementation(async (url, init) => {
    if (init?.method === "POST") await gate;
    return answer(url, init);
  });
  return { ...stub, release };
}

const requests = (sent: () => { request: string }[]) => sent().map((call) => call.request);
const withRequestId = (status: number, detail: string, requestId: string): Answer => ({
  status,
  body: JSON.stringify({ title: "Refused", status, detail, requestId }),
  contentType: "application/problem+json",
});

describe("Settings with a store: backups", () => {
  it("lists the backups newest first with local times, kinds, sizes and lots; a damaged one cannot be restored", async () => {
    stubStore({ "GET /api/backups": json(listOf(NEWEST, MANUAL, DAMAGED)) });
    renderInStore(<SettingsPage />);

    expect(await within(section()).findByText(`3 backups, 1.0 MB in ${FOLDER}`)).toBeInTheDocument();
    expect(rows()).toEqual([
      ["Dec 16, 2026, 04:00 AM", "1.0 MB · 120 lots · gavelry-20261215-223000.db", "Restore the backup of Dec 16, 2026, 04:00 AM"],
      ["Dec 15, 2026, 03:30 PMmanual", "2 KB · 1 lot · gavelry-20261215-100000 copy#2.db", "Restore the backup of Dec 15, 2026, 03:30 PM"],
      ["Dec 1, 2026, 08:00 AM", "500 B · damaged · gavelry-20261201-023000.db", null],
    ]);
    expect(within(section()).getByRole("button", { name: "Back up now" })).toBeEnabled();
  });

  it("Back up now posts an empty JSON object, is busy until the answer, then the list is loaded again", async () => {
    const made = backup("gavelry-20261216-063000.db", "2026-12-16T06:30:00.000Z", { kind: "manual" });
    const { sent, release } = stubStoreHoldingPosts({
      // The reloaded list is the server's: here it has also dropped the oldest.
      "GET /api/backups": [json(listOf(NEWEST, MANUAL)), json(listOf(made, NEWEST))],
      "POST /api/backups": json(made, 201),
    });
    renderInStore(<BackupsRow reloadPage={vi.fn()} />);
    await userEvent.click(await screen.findByRole("button", { name: "Back up now" }));

    const busy = screen.getByRole("button", { name: "Backing up…" });
    expect(busy).toBeDisabled();
    expect(screen.getByRole("button", { name: /^Restore the backup of Dec 16/ })).toBeDisabled();
    release();

    await waitFor(() => expect(rows()[0][0]).toBe("Dec 16, 2026, 12:00 PMmanual"));
    expect(rows().map(([, details]) => details.split(" · ").at(-1))).toEqual(["gavelry-20261216-063000.db", "gavelry-20261215-223000.db"]);
    expect(screen.getByText(`2 backups, 2.0 MB in ${FOLDER}`)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Back up now" })).toBeEnabled();
    expect(requests(sent)).toEqual(["GET /api/backups", "POST /api/backups", "GET /api/backups"]);
    const [, init] = vi.mocked(fetch).mock.calls[1];
    expect(init).toMatchObject({ method: "POST", headers: { "Content-Type": "application/json" }, body: "{}" });
  });

  it("a failed backup says why with the request id and keeps the list as it was", async () => {
    const { sent } = stubStore({
      "GET /api/backups": json(listOf(NEWEST)),
      "POST /api/backups": withRequestId(507, "The disk that holds the store is full.", "7f3a9c01d2e4b5a6"),
    });
    renderInStore(<BackupsRow reloadPage={vi.fn()} />);
    await userEvent.click(await screen.findByRole("button", { name: "Back up now" }));

    const alert = await screen.findByRole("alert");
    expect(alert.querySelector("p")!.textContent).toBe(
      "Could not back up the store: The disk that holds the store is full. Nothing was changed.\nRequest id: 7f3a9c01d2e4b5a6",
    );
    expect(rows()).toHaveLength(1);
    expect(requests(sent)).toEqual(["GET /api/backups", "POST /api/backups"]);
  });

  it("Restore asks first; Cancel sends nothing; Restore posts to the backup's encoded name, says what was kept and reloads", async () => {
    const kept = backup("gavelry-20261216-070000-before-restore.db", "2026-12-16T07:00:00.000Z", { kind: "before-restore" });
    const { sent, release } = stubStoreHoldingPosts({
      "GET /api/backups": [json(listOf(NEWEST, MANUAL)), json(listOf(kept, NEWEST, MANUAL))],
      "POST /api/backups/gavelry-20261215-100000%20copy%232.db/restore": json({ restored: MANUAL.name, savedAs: kept }),
    });
    const reloadPage = vi.fn();
    renderInStore(<BackupsRow reloadPage={reloadPage} />);
    const restoreButton = await screen.findByRole("button", { name: "Restore the backup of Dec 15, 2026, 03:30 PM" });

    await userEvent.click(restoreButton);
    const dialog = () => screen.getByRole("heading", { name: "Restore Backup" }).closest(".rounded-2xl") as HTMLElement;
    expect(normaliseSpaces(within(dialog()).getByText(/^Restore the backup of/).textContent)).toBe(
      "Restore the backup of Dec 15, 2026, 03:30 PM? The store as it is now is kept as a backup first.",
    );
    await userEvent.click(within(dialog()).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("heading", { name: "Restore Backup" })).toBeNull());
    expect(requests(sent)).toEqual(["GET /api/backups"]);

    await userEvent.click(restoreButton);
    await userEvent.click(within(dialog()).getByRole("button", { name: "Restore" }));
    // While the store is being replaced the question cannot be closed.
    expect(within(dialog()).getByRole("button", { name: "Cancel" })).toBeDisabled();
    expect(within(dialog()).getByRole("button", { name: "Restore" })).toBeDisabled();
    release();

    const done = await screen.findByRole("status");
    expect(normaliseSpaces(done.textContent)).toBe(
      "Restored the backup of Dec 15, 2026, 03:30 PM; the store as it was is kept as gavelry-20261216-070000-before-restore.db.",
    );
    expect(screen.queryByRole("heading", { name: "Restore Backup" })).toBeNull();
    await waitFor(() => expect(rows()[0][0]).toBe("Dec 16, 2026, 12:30 PMbefore restore"));
    expect(requests(sent)).toEqual([
      "GET /api/backups",
      "POST /api/backups/gavelry-20261215-100000%20copy%232.db/restore",
      "GET /api/backups",
    ]);
    const [, init] = vi.mocked(fetch).mock.calls[1];
    expect(init).toMatchObject({ method: "POST", headers: { "Content-Type": "application/json" }, body: "{}" });

    // The rest of the app reads the restored store once the document loads again.
    expect(reloadPage).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole("button", { name: "Reload the app" }));
    expect(reloadPage).toHaveBeenCalledTimes(1);
  });

  it.each<[string, Answer, string]>([
    [
      "another program has the store open",
      withRequestId(409, "Another program has the store open.", "00000000000000c4"),
      "Could not restore the backup: Another program has the store open. Nothing was changed.\nRequest id: 00000000000000c4",
    ],
    [
      "the backup is gone",
      problem(404, "There is no backup gavelry-20261215-223000.db."),
      "Could not restore the backup: There is no backup gavelry-20261215-223000.db. Nothing was changed.",
    ],
    [
      "the disk is full, the id in the header",
      { ...problem(507, "The disk that holds the store is full."), headers: { "X-Request-Id": "00000000000000d5" } },
      "Could not restore the backup: The disk that holds the store is full. Nothing was changed.\nRequest id: 00000000000000d5",
    ],
  ])("a refused restore (%s) says why in the dialog, and nothing else happens", async (_case, refusal, message) => {
    const { sent } = stubStore({
      "GET /api/backups": json(listOf(NEWEST)),
      "POST /api/backups/gavelry-20261215-223000.db/restore": refusal,
    });
    const reloadPage = vi.fn();
    renderInStore(<BackupsRow reloadPage={reloadPage} />);
    await userEvent.click(await screen.findByRole("button", { name: /^Restore the backup of/ }));
    await userEvent.click(screen.getByRole("button", { name: "Restore" }));

    const alert = await screen.findByRole("alert");
    expect(alert.querySelector("p")!.textContent).toBe(message);
    expect(alert.closest(".rounded-2xl")).toContainElement(screen.getByRole("heading", { name: "Restore Backup" }));
    expect(screen.getByRole("button", { name: "Restore" })).toBeEnabled();
    expect(screen.queryByRole("status")).toBeNull();
    expect(requests(sent)).toEqual(["GET /api/backups", "POST /api/backups/gavelry-20261215-223000.db/restore"]);
    expect(reloadPage).not.toHaveBeenCalled();
  });

  it("a shared PostgreSQL store points to its own tools and offers no buttons", async () => {
    stubStore({ "GET /api/backups": json({ supported: false, backups: [], totalBytes: 0 }) });
    renderInStore(<SettingsPage />);

    expect(
      await within(section()).findByText("A shared PostgreSQL database is backed up with its own tools: pg_dump and pg_restore."),
    ).toBeInTheDocument();
    expect(within(section()).getByText("Backups")).toBeInTheDocument();
    expect(within(section()).queryAllByRole("button")).toEqual([]);
    expect(within(section()).queryByRole("list")).toBeNull();
  });

  it("a load that fails says so and can be tried again", async () => {
    const { sent } = stubStore({
      "GET /api/backups": [problem(503, "The store file cannot be read."), json(listOf(NEWEST))],
    });
    renderInStore(<BackupsRow reloadPage={vi.fn()} />);

    expect(await screen.findByRole("alert")).toHaveTextContent("Could not load the backups: The store file cannot be read. Nothing was changed.");
    expect(screen.queryByRole("button", { name: "Back up now" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(await screen.findByText(`1 backup, 1.0 MB in ${FOLDER}`)).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(requests(sent)).toEqual(["GET /api/backups", "GET /api/backups"]);
  });
});

describe("Settings in the demo: backups", () => {
  it("has no Backups row and asks nothing of a server", () => {
    const fetchStub = vi.fn();
    vi.stubGlobal("fetch", fetchStub);
    render(<SettingsPage />);
    expect(screen.getByRole("heading", { name: "Data Management" })).toBeInTheDocument();
    expect(screen.queryByRole("region", { name: "Backups" })).toBeNull();
    expect(screen.queryByText(/backup/i)).toBeNull();
    expect(fetchStub).not.toHaveBeenCalled();
  });
});
