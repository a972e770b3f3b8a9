import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { catchDownloads } from "../../../testing/catchDownloads";
import { renderInStore } from "../../../testing/renderInStore";
import { json, type Answer } from "../../../testing/stubFetch";
import { problem, stubStore, type Routes } from "../../../testing/stubStore";
import { storeLot } from "../../../testing/storeRecords";
import { LotsPage } from "../LotsPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "log").mockImplementation(() => {});
});
const downloads = catchDownloads();

const LOTS = [storeLot("1", { title: "Coins" }), storeLot("2", { title: "Stamps" }), storeLot("3", { title: "Cards" })];
const BEFORE = "2026-12-16T10:00:00.000Z";

// The answers are plain JSON here: a test that reaches the store's data stack may not also
// reach the demo's, and LotsPage reaches both.
interface Reviewed {
  id: string;
  faults: { field: string; message: string }[];
  warnings: { field: string; message: string }[];
  exportedAt?: string;
}

const reviewed = (id: string, changes: Partial<Reviewed> = {}) => ({
  id,
  lotId: `AL-20261215-000${id}`,
  title: LOTS[Number(id) - 1].title,
  lotNumber: `AL-20261215-000${id}`,
  lotNumberProposed: true,
  photoCount: 1,
  faults: [],
  warnings: [],
  ...changes,
});

const review = (platform: string, lots: Reviewed[], changes: object = {}): Answer =>
  json({
    platform,
    fileName: `gavelry-${platform.toLowerCase()}-20261217-153000.csv`,
    lotCount: lots.length,
    readyCount: lots.filter((lot) => lot.faults.length === 0).length,
    settingsFaults: [],
    notices: [],
    lots,
    uploadSteps: "On eBay, open Seller Hub, then Reports, then Uploads, and upload the file.",
    ...changes,
  });

const file = (name: string): Answer => ({
  status: 200,
  body: "Category,Sub Category,Title\r\n",
  contentType: "text/csv; charset=utf-8",
  headers: { "Content-Disposition": `attachment; filename="${name}"`, "Gavelry-Export-Lots": "1" },
});

async function renderPage(routes: Routes) {
  const store = stubStore({ "GET /api/lots?": json(LOTS), ...routes });
  renderInStore(<LotsPage />);
  await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  return store;
}

const dialog = () => screen.getByRole("heading", { level: 2, name: /^Export for / }).closest(".rounded-2xl") as HTMLElement;
const lotEntry = (title: string) => within(dialog()).getByRole("listitem", { name: title });
const bodiesOf = (sent: () => { request: string; body?: unknown }[], request: string) =>
  sent().filter((call) => call.request === request).map((call) => JSON.parse(String(call.body)));

describe("exporting a listing file from the lots page", () => {
  it("sends the selected lots in the list's order, then only those that pass, saves the file and reloads the list", async () => {
    const user = userEvent.setup();
    const { sent } = await renderPage({
      "POST /api/export/ebay?dryRun=true": review(
        "EBAY",
        [
          reviewed("1", { warnings: [{ field: "title", message: "starts with \"=\", which a spreadsheet runs as a formula" }] }),
          reviewed("3", { faults: [{ field: "photos", message: "are required by eBay: at least one" }] }),
        ],
        {
          notices: [{ field: "photoBaseUrl", message: "is set: eBay fetches each photo from it" }],
        },
      ),
      "POST /api/export/ebay": file("gavelry-ebay-20261217-153000.csv"),
    });
    await user.click(screen.getByRole("checkbox", { name: "Select Cards" }));
    await user.click(screen.getByRole("checkbox", { name: "Select Coins" }));
    expect(screen.getByText("2 selected")).toBeInTheDocument();
    expect(screen.getByText("The export takes the 2 lots selected.")).toBeInTheDocument();
    await user.selectOptions(screen.getByLabelText("Platform to export for"), "EBAY");
    await user.click(screen.getByRole("button", { name: "Export for eBay" }));

    expect(await within(dialog()).findByText("1 of 2 lots ready for eBay.")).toBeInTheDocument();
    expect(bodiesOf(sent, "POST /api/export/ebay?dryRun=true")).toEqual([{ ids: ["1", "3"] }]);
    expect(within(lotEntry("Coins")).getByText("Ready")).toBeInTheDocument();
    expect(within(lotEntry("Cards")).getByText("Photos are required by eBay: at least one")).toBeInTheDocument();
    expect(within(dialog()).getByText("Photo base URL is set: eBay fetches each photo from it")).toBeInTheDocument();
    // A warning is said beside its lot and stops nothing.
    expect(within(lotEntry("Coins")).getByText('Title starts with "=", which a spreadsheet runs as a formula')).toBeInTheDocument();
    expect(within(lotEntry("Coins")).getByText("Ready")).toBeInTheDocument();

    await user.click(within(dialog()).getByRole("button", { name: "Export only the 1 that passes" }));
    expect(await within(dialog()).findByText("Exported 1 lot for eBay: gavelry-ebay-20261217-153000.csv")).toBeInTheDocument();
    // What to do with the file next, on the platform's own page.
    expect(within(dialog()).getByText("On eBay, open Seller Hub, then Reports, then Uploads, and upload the file.")).toBeInTheDocument();
    expect(bodiesOf(sent, "POST /api/export/ebay")).toEqual([{ ids: ["1"] }]);
    expect(downloads.map((download) => download.fileName)).toEqual(["gavelry-ebay-20261217-153000.csv"]);
    expect(await downloads[0].text()).toBe("Category,Sub Category,Title\r\n");
    await waitFor(() => expect(sent().filter((call) => call.request === "GET /api/lots?")).toHaveLength(2));
  });

  it("with nothing selected checks the list's filter; duplicates go only once the user agrees, also after a 409 meanwhile", async () => {
    const user = userEvent.setup();
    const { sent } = await renderPage({
      "GET /api/lots?platform=HIBID": json(LOTS.slice(0, 2)),
      "POST /api/export/whatnot?dryRun=true": review("WHATNOT", [reviewed("1"), reviewed("2")]),
      "POST /api/export/whatnot": [
        {
          ...problem(409, "1 of these lots were exported to Whatnot before: exporting them again would make duplicate listings.", [
            { field: "allowDuplicates", lot: "2", lotId: "AL-20261215-0002", exportedAt: BEFORE, message: "was exported to Whatnot before" },
          ]),
          headers: { "X-Request-Id": "req-409" },
        },
        file("gavelry-whatnot-20261217-153000.csv"),
      ],
    });
    await user.click(screen.getByRole("button", { name: /Filters/ }));
    await user.selectOptions(screen.getByLabelText("Platform"), "HIBID");
    await waitFor(() => expect(screen.getByText("Nothing selected: the export takes the 2 lots of this filter.")).toBeInTheDocument());
    await user.click(screen.getByRole("button", { name: "Export for Whatnot" }));
    await user.click(await within(dialog()).findByRole("button", { name: "Export 2 lots" }));

    // The store found a duplicate meanwhile: it is said, and the button waits for a yes.
    expect(await within(dialog()).findByRole("alert")).toHaveTextContent(
      /^Could not export the lots for Whatnot: 1 of these lots were exported to Whatnot before: .* Nothing was changed\. Request id: req-409/,
    );
    expect(within(lotEntry("Stamps")).getByText(/^Exported to Whatnot on Dec 16, 2026, .*: exporting again makes a duplicate listing$/)).toBeInTheDocument();
    const button = within(dialog()).getByRole("button", { name: "Export 2 lots (1 exported before)" });
    expect(button).toBeDisabled();
    await user.click(within(dialog()).getByLabelText("Export again anyway"));
    expect(button).toBeEnabled();
    await user.click(button);

    expect(await within(dialog()).findByText("Exported 2 lots for Whatnot: gavelry-whatnot-20261217-153000.csv")).toBeInTheDocument();
    expect(bodiesOf(sent, "POST /api/export/whatnot?dryRun=true")).toEqual([{ filter: { platform: "HIBID" } }]);
    expect(bodiesOf(sent, "POST /api/export/whatnot")).toEqual([{ ids: ["1", "2"] }, { ids: ["1", "2"], allowDuplicates: true }]);
  });

  it("a 422 meanwhile shows the new faults; a settings fault leaves only Close and the way to Settings", async () => {
    const user = userEvent.setup();
    const { sent } = await renderPage({
      "POST /api/export/hibid?dryRun=true": review("HIBID", [reviewed("1"), reviewed("2")]),
      "POST /api/export/hibid": problem(422, "The lots cannot be exported to HiBid.", [
        { field: "title", message: "must be at most 50 characters long for HiBid", lot: "1", lotId: "AL-20261215-0001" },
        { field: "photoBaseUrl", message: "must be an https address" },
      ]),
    });
    await user.click(screen.getByRole("button", { name: "Select all shown" }));
    expect(screen.getByText("3 selected")).toBeInTheDocument();
    await user.click(screen.getByRole("checkbox", { name: "Select Cards" }));
    await user.selectOptions(screen.getByLabelText("Platform to export for"), "HIBID");
    await user.click(screen.getByRole("button", { name: "Export for HiBid" }));
    await user.click(await within(dialog()).findByRole("button", { name: "Export 2 lots" }));

    expect(await within(lotEntry("Coins")).findByText("Title must be at most 50 characters long for HiBid")).toBeInTheDocument();
    expect(within(lotEntry("Stamps")).getByText("Ready")).toBeInTheDocument();
    expect(within(dialog()).getByText("Photo base URL must be an https address")).toBeInTheDocument();
    expect(within(dialog()).getByRole("link", { name: "Open Settings" })).toHaveAttribute("href", "/settings");
    // No export button: only the lot's own title for HiBid can still be mended here.
    expect(within(dialog()).getAllByRole("button").map((button) => button.textContent)).toEqual(["", "Dismiss", "Save", "Close"]);
    expect(within(lotEntry("Coins")).getByLabelText("Title on HiBid for Coins")).toHaveValue("Coins");
    expect(bodiesOf(sent, "POST /api/export/hibid?dryRun=true")).toEqual([{ ids: ["1", "2"] }]);
    expect(downloads).toEqual([]);

    await user.click(within(dialog()).getAllByRole("button", { name: "Close" }).at(-1)!);
    expect(screen.queryByRole("heading", { name: "Export for HiBid" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Clear selection" }));
    expect(screen.getByText("0 selected")).toBeInTheDocument();
  });

  it("mends faults in the review: one lot's member, a member several lots share in one request, a reserve kept off; each time the lots are checked again", async () => {
    const user = userEvent.setup();
    const category = { field: "category", message: "is required by Whatnot" };
    const reserve = { field: "reservePrice", message: "has no column in the Whatnot file" };
    const { sent } = await renderPage({
      "POST /api/export/whatnot?dryRun=true": [
        review("WHATNOT", [reviewed("1", { faults: [category, reserve] }), reviewed("2", { faults: [category] }), reviewed("3")]),
        review("WHATNOT", [reviewed("1", { faults: [reserve] }), reviewed("2"), reviewed("3")]),
        review("WHATNOT", [reviewed("1"), reviewed("2"), reviewed("3")]),
      ],
      "PATCH /api/lots/listings": json({ lots: [LOTS[0], LOTS[1]] }),
      "PATCH /api/lots/1": json(LOTS[0]),
    });
    await user.click(screen.getByRole("button", { name: "Export for Whatnot" }));
    expect(await within(dialog()).findByText("1 of 3 lots ready for Whatnot.")).toBeInTheDocument();

    // The category both lots miss is set for both in one request, from Whatnot's own list.
    expect(within(dialog()).getByText("Category is at fault on 2 lots: set it for all of them at once.")).toBeInTheDocument();
    const shared = within(dialog()).getByLabelText("Category for the 2 lots");
    const offered = document.getElementById(shared.getAttribute("list")!);
    expect([...offered!.querySelectorAll("option")].map((option) => option.value)).toContain("Watches");
    await user.type(shared, "Watches");
    await user.click(within(dialog()).getByRole("button", { name: "Set for all 2" }));
    expect(await within(dialog()).findByText("2 of 3 lots ready for Whatnot.")).toBeInTheDocument();
    expect(bodiesOf(sent, "PATCH /api/lots/listings")).toEqual([
      {
        lots: [
          { id: "1", listings: [{ platform: "WHATNOT", category: "Watches" }] },
          { id: "2", listings: [{ platform: "WHATNOT", category: "Watches" }] },
        ],
      },
    ]);

    // A reserve the file cannot carry is kept off Whatnot alone.
    await user.click(within(lotEntry("Coins")).getByRole("button", { name: "Keep the reserve of Coins off Whatnot" }));
    expect(await within(dialog()).findByText("3 of 3 lots ready for Whatnot.")).toBeInTheDocument();
    expect(bodiesOf(sent, "PATCH /api/lots/1")).toEqual([{ listings: [{ platform: "WHATNOT", withoutReserve: true }] }]);
    expect(sent().filter((call) => call.request === "POST /api/export/whatnot?dryRun=true")).toHaveLength(3);
    expect(within(dialog()).getByRole("button", { name: "Export 3 lots" })).toBeEnabled();
  });

  it("a lot's own fault is mended beside it, and a refused change is said", async () => {
    const user = userEvent.setup();
    const { sent } = await renderPage({
      "POST /api/export/ebay?dryRun=true": review("EBAY", [reviewed("1", { faults: [{ field: "condition", message: "is required by eBay" }] })]),
      "PATCH /api/lots/1": problem(409, "The lot changed meanwhile."),
    });
    await user.click(screen.getByRole("checkbox", { name: "Select Coins" }));
    await user.selectOptions(screen.getByLabelText("Platform to export for"), "EBAY");
    await user.click(screen.getByRole("button", { name: "Export for eBay" }));
    const condition = await within(lotEntry("Coins")).findByLabelText("Condition for Coins");
    await user.type(condition, "3000");
    await user.click(within(lotEntry("Coins")).getByRole("button", { name: "Save" }));
    expect(await within(dialog()).findByRole("alert")).toHaveTextContent("Could not save the lot: The lot changed meanwhile.");
    expect(bodiesOf(sent, "PATCH /api/lots/1")).toEqual([{ listings: [{ platform: "EBAY", condition: "3000" }] }]);
  });
});
