import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { ImportReport } from "../../domain";
import { renderInStore } from "../../testing/renderInStore";
import { json } from "../../testing/stubFetch";
import { NO_BACKUPS, problem, stubStore } from "../../testing/stubStore";
import { SettingsPage } from "./SettingsPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const NOTE = "Every row becomes a new lot with a new lot number; lot numbers in the file are not kept.";
const CSV = "title,platform,startingPrice,lotId\r\nCoins,HIBID,10,AL-20261201-0003\r\nStamps,OTHER,2.5,\r\n";
const reviewed = (dryRun: boolean): ImportReport => ({
  dryRun,
  created: dryRun ? 0 : 2,
  lots: [
    { row: 2, title: "Coins", platform: "HIBID", startingPrice: 10, status: "DRAFT", fileLotId: "AL-20261201-0003", lotId: dryRun ? null : "AL-20261215-0007" },
    { row: 3, title: "Stamps", platform: "OTHER", startingPrice: 2.5, status: "DRAFT", fileLotId: null, lotId: dryRun ? null : "AL-20261215-0008" },
  ],
  errors: [],
  note: NOTE,
});

const chooseFile = (text = CSV) =>
  userEvent.upload(screen.getByLabelText("CSV file of lots"), new File([text], "lots.csv", { type: "text/csv" }));
const rowsOf = (name: string) =>
  within(screen.getByRole("table", { name })).getAllByRole("row").slice(1).map((row) => row.textContent);

describe("Settings with a store: import", () => {
  it("checks the file first, lists what would be created with the note, then imports on confirmation", async () => {
    const { sent } = stubStore({
      ...NO_BACKUPS,
      "POST /api/import/lots?dryRun=true": json(reviewed(true)),
      "POST /api/import/lots?dryRun=false": json(reviewed(false)),
    });
    renderInStore(<SettingsPage />);
    await chooseFile();

    await waitFor(() => expect(rowsOf("Lots to create")).toHaveLength(2));
    expect(rowsOf("Lots to create")).toEqual(["2CoinsHiBid$10.00Draftnew (file: AL-20261201-0003)", "3StampsOther$2.50Draftnew"]);
    expect(screen.getByText(NOTE)).toBeInTheDocument();
    const dryRun = sent().find((call) => call.request.startsWith("POST "))!;
    expect(dryRun.request).toBe("POST /api/import/lots?dryRun=true");
    expect(new TextDecoder().decode(dryRun.body as Uint8Array)).toBe(CSV);

    await userEvent.click(screen.getByRole("button", { name: "Import 2 Lots" }));
    expect(await screen.findByText("Imported 2 lots.")).toBeInTheDocument();
    expect(rowsOf("Lots created")[0]).toBe("2CoinsHiBid$10.00DraftAL-20261215-0007 (file: AL-20261201-0003)");
    // The platforms' catalog, which the listing defaults ask once, is no part of the import.
    const requests = sent().map((call) => call.request);
    expect(requests.filter((request) => request !== "GET /api/platforms")).toEqual([
      "GET /api/backups",
      "GET /api/settings",
      "POST /api/import/lots?dryRun=true",
      "POST /api/import/lots?dryRun=false",
    ]);
    const init = vi.mocked(fetch).mock.calls[requests.indexOf("POST /api/import/lots?dryRun=false")][1]!;
    expect(init.headers).toEqual({ "Content-Type": "text/csv" });
  });

  it("a file with faults lists each by row and column and cannot be imported", async () => {
    stubStore({
      ...NO_BACKUPS,
      "POST /api/import/lots?dryRun=true": problem(422, "The file has 2 errors.", [
        { row: 3, column: "startingPrice", field: "startingPrice", message: "must be a number" },
        { row: 1, column: "colour", message: "unknown column" },
      ]),
    });
    renderInStore(<SettingsPage />);
    await chooseFile();

    const problems = await screen.findByRole("list", { name: "Problems in the file" });
    expect(within(problems).getAllByRole("listitem").map((item) => item.textContent)).toEqual([
      "Row 3, startingPrice:must be a number",
      "Row 1, colour:unknown column",
    ]);
    expect(screen.getByRole("alert")).toHaveTextContent("Could not check the file: The file has 2 errors. Nothing was changed.");
    expect(screen.getByRole("button", { name: "Import" })).toBeDisabled();
  });

  it("an import the store refuses says that nothing was written and keeps the review", async () => {
    stubStore({
      ...NO_BACKUPS,
      "POST /api/import/lots?dryRun=true": json(reviewed(true)),
      "POST /api/import/lots?dryRun=false": problem(422, "Row 3 could not be stored.", [{ row: 3, column: "title", message: "too long" }]),
    });
    renderInStore(<SettingsPage />);
    await chooseFile();
    await userEvent.click(await screen.findByRole("button", { name: "Import 2 Lots" }));

    expect(await screen.findByRole("alert")).toHaveTextContent("Could not import the lots: Row 3 could not be stored. Nothing was changed.");
    expect(screen.getByText("Row 3, title:")).toBeInTheDocument();
    expect(screen.queryByText(/^Imported/)).toBeNull();
  });
});
