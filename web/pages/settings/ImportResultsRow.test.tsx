import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { formatDateTime } from "../../domain";
import { dropFiles } from "../../testing/dragFiles";
import { renderInStore } from "../../testing/renderInStore";
import { CONFLICT_ROW, FAULT_ROW, SOLD_ROW, UNMATCHED_ROW, previewOf } from "../../testing/resultsPreviews";
import { json, type Answer } from "../../testing/stubFetch";
import { NO_BACKUPS, problem, stubStore, type Routes } from "../../testing/stubStore";
import { SettingsPage } from "./SettingsPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const DRY_RUN = "POST /api/import/results?dryRun=true";
const APPLY = "POST /api/import/results?dryRun=false";
const CSV = "\uFEFFItem number,Title,Current price\r\n225123456789,Brass lamp,45.50\r\n";
const report = (name = "ebay-active.csv", text = CSV) => new File([text], name, { type: "text/csv" });
const PREVIEW = previewOf([UNMATCHED_ROW, SOLD_ROW, CONFLICT_ROW]);
const refusal = (status: number, body: object): Answer => ({ status, body: JSON.stringify({ status, ...body }), contentType: "application/problem+json" });

function open(routes: Routes) {
  const store = stubStore({ ...NO_BACKUPS, ...routes });
  renderInStore(<SettingsPage />);
  return store;
}
const chooseReport = (file = report()) => userEvent.upload(screen.getByLabelText("Results report (CSV)"), file);
const dialog = () => screen.findByRole("dialog", { name: "Import results" });
/** What each group of rows shows, row by row. */
const groups = (within_: HTMLElement) =>
  within(within(within_).getByRole("region", { name: "Rows of the report" }))
    .getAllByRole("group")
    .map((group) => ({
      title: group.querySelector("summary")!.textContent,
      rows: within(group)
        .getAllByRole("listitem")
        .filter((item) => item.getAttribute("aria-label")?.startsWith("Line"))
        .map((item) => [item.getAttribute("aria-label"), ...within(item).queryAllByRole("listitem").map((change) => change.textContent)]),
    }));
const requests = (sent: () => { request: string }[]) => sent().map((call) => call.request).filter((request) => request.includes("/import/"));
const initOf = (fetchStub: ReturnType<typeof stubStore>["fetchStub"], request: string, nth = 0) =>
  fetchStub.mock.calls.filter(([url, init]) => `${init?.method ?? "GET"} ${url}` === request)[nth][1]!;

describe("Settings with a store: a results report", () => {
  it("reads the chosen file as a dry run, shows it by outcome, and applies the same bytes under the preview's tag", async () => {
    const applied = { ...previewOf([UNMATCHED_ROW, SOLD_ROW, CONFLICT_ROW]), applied: true };
    const { fetchStub, sent } = open({ [DRY_RUN]: json(PREVIEW), [APPLY]: json(applied) });
    expect(screen.getByText("A platform's report of sales and bids: eBay, Whatnot, or any CSV you map once")).toBeInTheDocument();
    await chooseReport();

    const shown = await dialog();
    await within(shown).findByRole("heading", { level: 3, name: "eBay active listings report" });
    expect(within(shown).getByText("1 lot will be marked sold, 1 row matches no lot, 1 conflict.")).toBeInTheDocument();
    expect(groups(shown)).toEqual([
      { title: "Conflicts (1)", rows: [["Line 4"]] },
      { title: "Sold (1)", rows: [["Line 2", "Status: Live → Sold", "Winning bid: none → $45.50", "Winner: none → ann_b", "Listing id: none → 225123456789"]] },
      { title: "Match no lot (1)", rows: [["Line 3"]] },
    ]);
    const conflict = within(shown).getByRole("listitem", { name: "Line 4" });
    expect(conflict).toHaveTextContent("AL-20261201-0013Oak chair");
    expect(within(conflict).getByText(CONFLICT_ROW.message)).toHaveClass("text-error");
    expect(within(shown).getByRole("listitem", { name: "Line 3" })).toHaveTextContent("Tin toy truckNo lot has the eBay lot number 0042");

    await userEvent.click(within(shown).getByRole("button", { name: "Mark 1 lot sold" }));
    expect(await within(shown).findByRole("status")).toHaveTextContent("Applied the eBay active listings report: 1 lot was marked sold.");
    expect(within(shown).queryByRole("button", { name: /sold/ })).toBeNull();
    expect(within(shown).getByRole("link", { name: "Show the lots" })).toHaveAttribute("href", "/lots");

    expect(requests(sent)).toEqual([DRY_RUN, APPLY]);
    const bytes = (init: RequestInit) => Array.from(init.body as Uint8Array);
    expect(bytes(initOf(fetchStub, APPLY))).toEqual(Array.from(new TextEncoder().encode(CSV)));
    expect(bytes(initOf(fetchStub, APPLY))).toEqual(bytes(initOf(fetchStub, DRY_RUN)));
    expect(initOf(fetchStub, DRY_RUN).headers).toEqual({ "Content-Type": "text/csv; charset=utf-8" });
    expect(initOf(fetchStub, APPLY).headers).toEqual({ "Content-Type": "text/csv; charset=utf-8", "If-Match": PREVIEW.previewTag });

    await userEvent.click(within(shown).getAllByRole("button", { name: "Close" }).at(-1)!);
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("lots that changed since the preview bring the new one, which is applied under its own tag", async () => {
    const fresh = previewOf([SOLD_ROW, { ...SOLD_ROW, line: 3, lotId: "AL-20261201-0014", title: "Tin toy truck" }], { previewTag: `${"a".repeat(64)}.fedcba9876543210` });
    const { fetchStub } = open({
      [DRY_RUN]: json(PREVIEW),
      [APPLY]: [refusal(409, { title: "The lots changed since the preview", preview: fresh }), json({ ...fresh, applied: true })],
    });
    await chooseReport();
    const shown = await dialog();
    await userEvent.click(await within(shown).findByRole("button", { name: "Mark 1 lot sold" }));

    expect(await within(shown).findByRole("alert")).toHaveTextContent("The lots changed since this preview: check it again.");
    expect(within(shown).getByText("2 lots will be marked sold.")).toBeInTheDocument();
    await userEvent.click(within(shown).getByRole("button", { name: "Mark 2 lots sold" }));
    expect(await within(shown).findByRole("status")).toHaveTextContent("2 lots were marked sold.");
    expect(initOf(fetchStub, APPLY, 1).headers).toEqual({ "Content-Type": "text/csv; charset=utf-8", "If-Match": fresh.previewTag });
  });

  it("a file that went in since the preview shows the store's new preview, which offers no apply", async () => {
    const wentIn = previewOf([{ ...SOLD_ROW, outcome: "IMPORTED_BEFORE", changes: {} }], { importedBefore: "2026-12-17T10:00:00.000Z" });
    open({ [DRY_RUN]: json(PREVIEW), [APPLY]: refusal(409, { title: "This file was imported on 2026-12-17T10:00:00.000Z", preview: wentIn }) });
    await chooseReport();
    const shown = await dialog();
    await userEvent.click(await within(shown).findByRole("button", { name: "Mark 1 lot sold" }));
    expect(await within(shown).findByText(/^This file was imported on/)).toBeInTheDocument();
    expect(within(shown).getByText("1 row was imported before.")).toBeInTheDocument();
    expect(within(shown).queryByRole("alert")).toBeNull();
    expect(within(shown).getAllByRole("button").map((button) => button.textContent)).toEqual(["", "Close"]);
  });

  it("an apply refused otherwise says why and keeps the preview", async () => {
    open({ [DRY_RUN]: json(PREVIEW), [APPLY]: problem(422, "1 row cannot be read", [{ field: "line 5", message: "Current price: abc is not a price" }]) });
    await chooseReport();
    const shown = await dialog();
    await userEvent.click(await within(shown).findByRole("button", { name: "Mark 1 lot sold" }));
    expect(await within(shown).findByRole("alert")).toHaveTextContent("Could not apply the report: 1 row cannot be read. Nothing was changed.");
    expect(within(shown).getByRole("list", { name: "Faults" })).toHaveTextContent("line 5: Current price: abc is not a price");
    expect(within(shown).getByRole("button", { name: "Mark 1 lot sold" })).toBeEnabled();
  });

  it.each([
    ["a file imported before", previewOf([SOLD_ROW], { importedBefore: "2026-12-17T10:00:00.000Z" }), `This file was imported on ${formatDateTime("2026-12-17T10:00:00.000Z")}`],
    ["a row that cannot be read", previewOf([SOLD_ROW, FAULT_ROW]), "A row cannot be read: fix the file first and choose it again."],
  ])("%s offers no apply", async (_, preview, said) => {
    const { sent } = open({ [DRY_RUN]: json(preview) });
    await chooseReport();
    const shown = await dialog();
    expect(await within(shown).findByText(new RegExp(said.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")))).toBeInTheDocument();
    expect(within(shown).getAllByRole("button").map((button) => button.textContent)).toEqual(["", "Close"]);
    expect(requests(sent)).toEqual([DRY_RUN]);
  });

  it("a file the store cannot read as a report says why", async () => {
    open({ [DRY_RUN]: refusal(422, { title: "The file is not a CSV report: it has no header row" }) });
    await chooseReport(report("empty.csv", ""));
    expect(await within(await dialog()).findByRole("alert")).toHaveTextContent("Could not read the report: The file is not a CSV report: it has no header row. Nothing was changed.");
  });

  it("a CSV dropped anywhere on the page is read; other files are refused where they were dropped", async () => {
    const { sent } = open({ [DRY_RUN]: json(PREVIEW) });
    const heading = screen.getByRole("heading", { level: 1, name: "Settings" });
    dropFiles(heading, [new File(["x"], "photo.jpg", { type: "image/jpeg" })]);
    expect(await screen.findByText("photo.jpg: a results report must be a CSV file.")).toBeInTheDocument();
    expect(screen.queryByRole("dialog")).toBeNull();

    dropFiles(heading, [new File(["x"], "photo.jpg", { type: "image/jpeg" }), report("Orders.CSV", "a,b\r\n")]);
    expect(await within(await dialog()).findByText("File: Orders.CSV")).toBeInTheDocument();
    expect(screen.queryByText(/must be a CSV file/)).toBeNull();

    dropFiles(screen.getByRole("region", { name: "Import results" }), [report("again.csv")]);
    expect(await screen.findByText("File: again.csv")).toBeInTheDocument();
    expect(requests(sent)).toEqual([DRY_RUN, DRY_RUN]);
  });

  it("demo mode has no results import", () => {
    vi.stubGlobal("fetch", vi.fn());
    render(<SettingsPage />);
    expect(screen.queryByText("Import results")).toBeNull();
    expect(screen.queryByLabelText("Results report (CSV)")).toBeNull();
  });
});

describe("Settings with a store: a report of an unknown kind", () => {
  const HEADER = ["Sale Lot", "Hammer", "Paddle", "Sold On"];
  const NEEDS_MAPPING = refusal(422, { title: "The file's header matches no known report", needsMapping: true, header: HEADER });
  const SAVED = { name: "Estate sales", header: ["Item", "Price"], platform: null, columns: { lotNumber: null, title: "Item", price: "Price", buyer: null, date: null } };
  const MAPPED = previewOf([SOLD_ROW], { report: "MAPPED", reportName: "Tri-County", mapping: "Tri-County", platform: "HIBID" });

  it("asks for a mapping, checks it before sending, appends it to the saved list and reads the file again", async () => {
    const mapping = { name: "Tri-County", header: HEADER, platform: "HIBID", columns: { lotNumber: "Sale Lot", title: null, price: "Hammer", buyer: "Paddle", date: "Sold On" } };
    const { fetchStub, sent } = open({
      [DRY_RUN]: [NEEDS_MAPPING, json(MAPPED)],
      "GET /api/import/mappings": json({ mappings: [SAVED] }),
      "PUT /api/import/mappings": json({ mappings: [SAVED, mapping] }),
    });
    await chooseReport(report("tri-county.csv", "Sale Lot,Hammer,Paddle,Sold On\r\n12,45.50,101,2026-12-17\r\n"));
    const form = await within(await dialog()).findByRole("form", { name: "Mapping for this file" });
    const field = (label: string) => within(form).getByLabelText(label);
    expect(field("Name")).toHaveValue("tri-county");
    expect(within(field("Price")).getAllByRole("option").map((option) => option.textContent)).toEqual(["none", ...HEADER]);
    expect(within(field("Platform")).getAllByRole("option").map((option) => option.textContent)).toEqual([
      "The lot's own number",
      "Whatnot",
      "eBay",
      "HiBid",
      "Proxibid",
      "Pellora",
      "Other",
    ]);
    expect(field("Platform")).toHaveAccessibleDescription("Whose lot numbers the file holds; a sale is recorded on the lot's listing there.");

    await userEvent.clear(field("Name"));
    await userEvent.selectOptions(field("Lot number"), "none");
    await userEvent.selectOptions(field("Price"), "none");
    await userEvent.click(within(form).getByRole("button", { name: "Save mapping and read the file" }));
    expect(field("Name")).toHaveAccessibleDescription("Give the mapping a name.");
    expect(field("Lot number")).toHaveAccessibleDescription("Choose the column of the lot number or the title.");
    expect(field("Price")).toHaveAccessibleDescription("Choose the column of the price.");
    expect(field("Title")).not.toHaveAttribute("aria-invalid");
    expect(requests(sent)).toEqual([DRY_RUN]);

    await userEvent.type(field("Name"), "Tri-County");
    await userEvent.selectOptions(field("Lot number"), "Sale Lot");
    await userEvent.selectOptions(field("Price"), "Hammer");
    await userEvent.selectOptions(field("Buyer"), "Paddle");
    await userEvent.selectOptions(field("Platform"), "HiBid");
    expect(field("Price")).not.toHaveAttribute("aria-invalid");
    await userEvent.click(within(form).getByRole("button", { name: "Save mapping and read the file" }));

    const shown = await dialog();
    await within(shown).findByRole("heading", { level: 3, name: "Tri-County" });
    expect(requests(sent)).toEqual([DRY_RUN, "GET /api/import/mappings", "PUT /api/import/mappings", DRY_RUN]);
    expect(JSON.parse(initOf(fetchStub, "PUT /api/import/mappings").body as string)).toEqual({ mappings: [SAVED, mapping] });
    expect(within(shown).getByRole("button", { name: "Mark 1 lot sold" })).toBeInTheDocument();
  });

  it("shows the store's faults of the new mapping on its fields, and the rest above them", async () => {
    const { sent } = open({
      [DRY_RUN]: NEEDS_MAPPING,
      "GET /api/import/mappings": json({ mappings: [SAVED] }),
      "PUT /api/import/mappings": problem(422, "The mappings have faults.", [
        { field: "mappings[1].name", message: "is used by another mapping" },
        { field: "mappings[1].header", message: "has two equal cells" },
      ]),
    });
    await chooseReport(report("tri-county.csv", "x\r\n"));
    const form = await within(await dialog()).findByRole("form", { name: "Mapping for this file" });
    await userEvent.click(within(form).getByRole("button", { name: "Save mapping and read the file" }));

    expect(await within(form).findByRole("alert")).toHaveTextContent("Could not save the mapping: The mappings have faults. Nothing was changed.");
    expect(within(form).getByLabelText("Name")).toHaveAccessibleDescription("is used by another mapping");
    expect(within(form).getByRole("list", { name: "Faults of the mapping" })).toHaveTextContent("header: has two equal cells");
    expect(requests(sent)).toEqual([DRY_RUN, "GET /api/import/mappings", "PUT /api/import/mappings"]);
  });
});
