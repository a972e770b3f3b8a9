import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInStore } from "../../testing/renderInStore";
import { json } from "../../testing/stubFetch";
import { noPhotos, stubStore, type Routes } from "../../testing/stubStore";
import { storeBid, storeLot } from "../../testing/storeRecords";
import { LotsPage } from "./LotsPage";

// The store's forms check each value against the field limits before they
// send: a refused value is said under its field and nothing goes out.

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "log").mockImplementation(() => {});
});

async function renderPage(routes: Routes) {
  const store = stubStore(routes);
  renderInStore(<LotsPage />);
  await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  return store;
}

async function pick(title: string, item: string) {
  const card = screen.getAllByRole("heading", { level: 2, name: title }).find((heading) => heading.closest(".group"))!.closest(".group") as HTMLElement;
  await userEvent.click(card.querySelector("button:has(svg.lucide-ellipsis-vertical)") as HTMLElement);
  await userEvent.click(within(card).getByRole("menuitem", { name: item }));
}

/** Types into the labelled field; long text or text with control characters is pasted in whole, as a user could. */
async function fill(label: string, text: string) {
  const field = screen.getByLabelText(label);
  if (text.length > 20 || /[\u0000-\u001f\u007f]/.test(text)) fireEvent.change(field, { target: { value: text } });
  else await userEvent.type(field, text);
}

/** The field's message is shown under it and tied to it. */
function expectRefused(label: string, message: string) {
  const field = screen.getByLabelText(label);
  expect(field).toHaveAttribute("aria-invalid", "true");
  expect(document.getElementById(field.getAttribute("aria-describedby")!)).toHaveTextContent(message);
}

// The platforms' catalog, asked once per page by the form, is no request of the lot's.
const requests = (sent: () => { request: string }[]) => sent().map((call) => call.request).filter((request) => request !== "GET /api/platforms");
const EMOJI = "😀";

describe("the store's create form", () => {
  it.each<[string, Record<string, string>, string, string]>([
    ["a blank title", { Title: "   " }, "Title", "must not be blank"],
    ["a title of 201 emoji", { Title: EMOJI.repeat(201) }, "Title", "must be at most 200 characters long"],
    ["a title with U+0000", { Title: "Co\u0000ins" }, "Title", "must not hold control characters"],
    ["a description with U+0007", { Description: "Old\u0007" }, "Description", "must not hold control characters"],
    ["100,001 items", { "Item Count": "100001" }, "Item Count", "must be a whole number from 1 to 100,000"],
    ["a starting price over the limit", { "Starting Price": "1000000000.01" }, "Starting Price", "must be from 0 to 1,000,000,000.00 dollars"],
    ["a reserve of three decimals", { "Reserve Price": "10.125" }, "Reserve Price", "must be from 0 to 1,000,000,000.00 dollars"],
  ])("refuses %s and sends nothing", async (_case, typed, label, message) => {
    const { sent } = await renderPage({ "GET /api/lots?": json([]) });
    await userEvent.click(screen.getAllByRole("button", { name: "Create Lot" })[0]);
    const values = { Title: "Coins", "Starting Price": "10", ...typed };
    for (const [field, text] of Object.entries(values)) await fill(field, text);
    await userEvent.click(screen.getAllByRole("button", { name: "Create Lot" }).at(-1)!);

    expectRefused(label, message);
    expect(screen.getByRole("heading", { name: "Create Auction Lot" })).toBeInTheDocument();
    expect(requests(sent)).toEqual(["GET /api/lots?"]);
  });

  it("sends once the refused values are put right, and the messages go", async () => {
    const created = storeLot("9", { title: EMOJI.repeat(200), itemCount: 100000 });
    const { sent } = await renderPage({ "GET /api/lots?": json([]), "POST /api/lots": json(created, 201), ...noPhotos("9") });
    await userEvent.click(screen.getAllByRole("button", { name: "Create Lot" })[0]);
    await fill("Title", EMOJI.repeat(201));
    await fill("Starting Price", "1000000000");
    await fill("Item Count", "1000000");
    await userEvent.click(screen.getAllByRole("button", { name: "Create Lot" }).at(-1)!);
    expectRefused("Title", "must be at most 200 characters long");
    expectRefused("Item Count", "must be a whole number from 1 to 100,000");
    expect(screen.getByLabelText("Starting Price")).not.toHaveAttribute("aria-invalid");

    fireEvent.change(screen.getByLabelText("Title"), { target: { value: EMOJI.repeat(200) } });
    fireEvent.change(screen.getByLabelText("Item Count"), { target: { value: "100000" } });
    await userEvent.click(screen.getAllByRole("button", { name: "Create Lot" }).at(-1)!);

    await waitFor(() => expect(screen.queryByRole("heading", { name: "Create Auction Lot" })).toBeNull());
    expect(sent().find((call) => call.request.startsWith("POST"))).toEqual({
      request: "POST /api/lots",
      body: JSON.stringify({ title: EMOJI.repeat(200), description: "", platform: "WHATNOT", startingPrice: 1000000000, itemCount: 100000 }),
    });
  });
});

describe("the store's edit form", () => {
  // Stored before the limits: the store keeps it, and an edit that leaves it alone does not send it.
  const LOT = storeLot("1", { title: "t".repeat(250), itemCount: 2 });

  it("checks only what was changed", async () => {
    const { sent } = await renderPage({ "GET /api/lots?": json([LOT]), "PATCH /api/lots/1": json({ ...LOT, itemCount: 5 }), ...noPhotos("1") });
    await pick(LOT.title, "Edit");
    fireEvent.change(screen.getByLabelText("Item Count"), { target: { value: "100001" } });
    await userEvent.click(screen.getByRole("button", { name: "Save Changes" }));
    expectRefused("Item Count", "must be a whole number from 1 to 100,000");
    expect(screen.getByLabelText("Title")).not.toHaveAttribute("aria-invalid");
    expect(requests(sent)).toEqual(["GET /api/lots?", "GET /api/lots/1/photos"]);

    fireEvent.change(screen.getByLabelText("Item Count"), { target: { value: "5" } });
    await userEvent.click(screen.getByRole("button", { name: "Save Changes" }));
    await waitFor(() => expect(screen.queryByRole("heading", { name: "Edit Auction Lot" })).toBeNull());
    expect(sent().at(-1)).toEqual({ request: "PATCH /api/lots/1", body: '{"itemCount":5}' });
  });

  it("refuses a changed title with a control character", async () => {
    const { sent } = await renderPage({ "GET /api/lots?": json([LOT]), ...noPhotos("1") });
    await pick(LOT.title, "Edit");
    fireEvent.change(screen.getByLabelText("Title"), { target: { value: "Coins\u007f" } });
    await userEvent.click(screen.getByRole("button", { name: "Save Changes" }));
    expectRefused("Title", "must not hold control characters");
    expect(requests(sent)).toEqual(["GET /api/lots?", "GET /api/lots/1/photos"]);
  });
});

describe("the bid and sale forms", () => {
  const LIVE = storeLot("1", { status: "LIVE" });
  const ENDED = storeLot("1", { status: "ENDED", currentBid: 75 });
  const lotRoutes = (lot: typeof LIVE): Routes => ({
    "GET /api/lots?": json([lot]),
    "GET /api/lots/1": json(lot),
    "GET /api/lots/1/bids": json([storeBid("3", { amount: 75, isWinning: true })]),
    ...noPhotos("1"),
  });

  it.each<[string, Record<string, string>, string, string]>([
    ["a blank bidder id", { "Bidder ID": "   ", Amount: "30" }, "Bidder ID", "must not be blank"],
    ["a bidder id with a tab", { "Bidder ID": "bid\tder", Amount: "30" }, "Bidder ID", "must not hold control characters"],
    ["a bidder name of 201 letters", { "Bidder ID": "b1", "Bidder Name": "n".repeat(201), Amount: "30" }, "Bidder Name", "must be at most 200 characters long"],
    ["an amount of 0", { "Bidder ID": "b1", Amount: "0" }, "Amount", "must be from 0.01 to 1,000,000,000.00 dollars"],
  ])("a bid with %s is refused and not sent", async (_case, typed, label, message) => {
    const { sent } = await renderPage(lotRoutes(LIVE));
    await pick(LIVE.title, "Record Bid");
    await screen.findByLabelText("Bidder ID");
    for (const [field, text] of Object.entries(typed)) await fill(field, text);
    await userEvent.click(screen.getByRole("button", { name: "Record Bid" }));
    expectRefused(label, message);
    expect(requests(sent).filter((request) => request.startsWith("POST"))).toEqual([]);
  });

  it.each<[string, string, string, string, string]>([
    ["a winning bid over the limit", "1000000000.01", "Ann", "Winning Bid", "must be from 0 to 1,000,000,000.00 dollars"],
    ["a winner name with U+001B", "75", "Ann\u001b", "Winner Name", "must not hold control characters"],
  ])("a sale with %s is refused and not sent; No Sale still goes", async (_case, winningBid, winnerName, label, message) => {
    const { sent } = await renderPage({ ...lotRoutes(ENDED), "POST /api/lots/1/status": json({ ...ENDED, status: "NO_SALE" }) });
    await pick(ENDED.title, "Record Sale");
    await screen.findByLabelText("Winning Bid");
    fireEvent.change(screen.getByLabelText("Winning Bid"), { target: { value: winningBid } });
    fireEvent.change(screen.getByLabelText("Winner Name"), { target: { value: winnerName } });
    await userEvent.click(screen.getByRole("button", { name: "Record Sale" }));
    expectRefused(label, message);
    expect(requests(sent).filter((request) => request.startsWith("POST"))).toEqual([]);

    await userEvent.click(screen.getAllByRole("button", { name: "No Sale" }).at(-1)!);
    await waitFor(() => expect(sent().at(-1)).toEqual({ request: "POST /api/lots/1/status", body: '{"status":"NO_SALE"}' }));
  });
});
