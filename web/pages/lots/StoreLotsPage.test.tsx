import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { CREATE_LOT_LINK } from "../../ui";
import { renderInStore } from "../../testing/renderInStore";
import { json } from "../../testing/stubFetch";
import { NO_CONTENT, noPhotos, problem, stubStore, type Routes } from "../../testing/stubStore";
import { storeBid, storeLot } from "../../testing/storeRecords";
import { LotsPage } from "./LotsPage";

let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "log").mockImplementation(() => {});
});

const cardTitles = () => [...document.querySelectorAll("main h2.text-lg, h2.text-lg")].map((h) => h.textContent);
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

async function renderPage(routes: Routes, state?: unknown) {
  const store = stubStore(routes);
  const view = renderInStore(<LotsPage />, { state });
  await settle();
  return { ...store, ...view };
}

/** Opens the menu of the card titled `title` and picks `item`. */
async function pick(title: string, item: string) {
  const card = screen.getByRole("heading", { name: title }).closest(".group") as HTMLElement;
  await userEvent.click(card.querySelector("button:has(svg.lucide-ellipsis-vertical)") as HTMLElement);
  await userEvent.click(within(card).getByRole("menuitem", { name: item }));
}

const submitForm = () => userEvent.click(screen.getAllByRole("button", { name: /^(Create Lot|Save Changes)$/ }).at(-1)!);

describe("LotsPage with a store", () => {
  it("shows a quiet loading state, then an empty store's next step and no sample", async () => {
    let answer: (response: Response) => void = () => {};
    vi.stubGlobal("fetch", vi.fn(() => new Promise<Response>((resolve) => (answer = resolve))));
    renderInStore(<LotsPage />);
    expect(screen.getByRole("status")).toHaveTextContent("Loading lots…");
    expect(cardTitles()).toEqual([]);

    await act(async () => answer(new Response("[]", { status: 200 })));
    expect(await screen.findByText("No lots yet")).toBeInTheDocument();
    expect(cardTitles()).toEqual([]);
    await userEvent.click(screen.getAllByRole("button", { name: "Create Lot" }).at(-1)!);
    expect(screen.getByRole("heading", { name: "Create Auction Lot" })).toBeInTheDocument();
  });

  it("a failed load says what failed and tries again on request", async () => {
    await renderPage({ "GET /api/lots?": [{ status: 500, body: "" }, json([storeLot("1")])] });
    expect(screen.getByRole("alert")).toHaveTextContent(
      "Could not load the lots: the server answered with status 500. Nothing was changed.",
    );
    expect(screen.queryByText("No lots yet")).toBeNull();
    expect(consoleError).toHaveBeenCalledWith("Failed to fetch lots:", expect.any(Error));

    await userEvent.click(screen.getByRole("button", { name: "Try again" }));
    await waitFor(() => expect(cardTitles()).toEqual(["Stored lot 1"]));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("the create form waits for the answer, shows the backend's field errors and offers photos once saved", async () => {
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const created = storeLot("9", { title: "Cameras", itemCount: 4 });
    const { fetchStub, sent } = await renderPage({
      "GET /api/lots?": json([storeLot("1")]),
      "POST /api/lots": [
        problem(422, "The lot has invalid fields.", [{ field: "scheduledAt", message: "must lie between the years 1970 and 9999" }]),
        json(created, 201),
      ],
      ...noPhotos("9"),
    });
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Create Lot" }));
    await user.type(screen.getByLabelText("Title"), "Cameras");
    await user.type(screen.getByLabelText("Starting Price"), "25");
    // The form has no rule for dates: the backend's word is all there is.
    fireEvent.change(screen.getByLabelText("Scheduled At"), { target: { value: "1969-12-31T23:00" } });
    await user.type(screen.getByLabelText("Item Count"), "4");
    await submitForm();

    expect(await screen.findByText("must lie between the years 1970 and 9999")).toBeInTheDocument();
    expect(screen.getByLabelText("Scheduled At")).toHaveAttribute("aria-invalid", "true");
    expect(screen.getByRole("alert")).toHaveTextContent("Could not create the lot: The lot has invalid fields. Nothing was changed.");
    expect(screen.getByRole("heading", { name: "Create Auction Lot" })).toBeInTheDocument();
    expect(sent()[1]).toEqual({
      request: "POST /api/lots",
      body: '{"title":"Cameras","description":"","platform":"WHATNOT","startingPrice":25,"scheduledAt":"1969-12-31T23:00","itemCount":4}',
    });

    // The second answer is held back: the button spins and the form stays.
    const realFetch = fetchStub.getMockImplementation()!;
    fetchStub.mockImplementationOnce(async (url, init) => {
      await held;
      return realFetch(url, init);
    });
    fireEvent.change(screen.getByLabelText("Scheduled At"), { target: { value: "" } });
    await submitForm();
    const submit = screen.getAllByRole("button", { name: "Create Lot" }).at(-1)!;
    expect(submit).toBeDisabled();
    expect(submit.querySelector("svg.animate-spin")).not.toBeNull();
    expect(screen.getByRole("heading", { name: "Create Auction Lot" })).toBeInTheDocument();

    await act(async () => release());
    await waitFor(() => expect(screen.queryByRole("heading", { name: "Create Auction Lot" })).toBeNull());
    expect(cardTitles()).toEqual(["Cameras", "Stored lot 1"]);
    // The new lot's photos come next: the step can be left at once.
    const step = screen.getByRole("heading", { level: 2, name: "Add Photos" }).closest(".rounded-2xl") as HTMLElement;
    expect(step).toHaveTextContent("Cameras (AL-20261215-0009) was created.");
    expect(await within(step).findByText(/No photos yet/)).toBeInTheDocument();
    expect(within(step).getByRole("button", { name: "Add photos" })).toBeEnabled();
    await user.click(within(step).getByRole("button", { name: "Done" }));
    expect(screen.queryByRole("heading", { name: "Add Photos" })).toBeNull();
    expect(sent().at(-1)?.request).toBe("GET /api/lots/9/photos");
  });

  it("opens the create form at once when the dashboard asked for it", async () => {
    await renderPage({ "GET /api/lots?": json([]) }, CREATE_LOT_LINK.state);
    expect(screen.getByRole("heading", { name: "Create Auction Lot" })).toBeInTheDocument();
  });

  it.each([
    ["Start", "SCHEDULED", "LIVE", "Live"],
    ["Start", "DRAFT", "LIVE", "Live"],
    ["End", "LIVE", "ENDED", "Ended"],
  ] as const)("%s on a %s lot makes it %s and the card follows", async (item, from, status, label) => {
    const lot = storeLot("1", { status: from });
    const { sent } = await renderPage({
      "GET /api/lots?": json([lot]),
      "POST /api/lots/1/status": json({ ...lot, status }),
    });
    await pick(lot.title, item);
    const card = screen.getByRole("heading", { name: lot.title }).closest(".group") as HTMLElement;
    await waitFor(() => expect(within(card).getByText(label)).toBeInTheDocument());
    expect(sent().at(-1)).toEqual({ request: "POST /api/lots/1/status", body: JSON.stringify({ status }) });
    expect(console.log).toHaveBeenCalledWith(`Action: ${item.toLowerCase()}`, lot);
  });

  it("a refused status change is said on screen and the card stays as it was", async () => {
    const lot = storeLot("1", { status: "SCHEDULED" });
    await renderPage({
      "GET /api/lots?": json([lot]),
      "POST /api/lots/1/status": problem(409, "The lot cannot go live from SCHEDULED."),
    });
    await pick(lot.title, "Start");
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Could not start the auction: The lot cannot go live from SCHEDULED. Nothing was changed.",
    );
    expect(screen.getByText("Scheduled")).toBeInTheDocument();
  });

  it("Delete asks first; Cancel sends nothing, Delete removes the card", async () => {
    const { sent } = await renderPage({
      "GET /api/lots?": json([storeLot("1"), storeLot("2")]),
      "DELETE /api/lots/2": NO_CONTENT,
    });
    await pick("Stored lot 2", "Delete");
    expect(screen.getByRole("heading", { name: "Delete Lot" })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(sent().map((call) => call.request)).toEqual(["GET /api/lots?"]);

    await pick("Stored lot 2", "Delete");
    await userEvent.click(within(screen.getByRole("heading", { name: "Delete Lot" }).closest(".rounded-2xl")!).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(cardTitles()).toEqual(["Stored lot 1"]));
    expect(sent().at(-1)?.request).toBe("DELETE /api/lots/2");
  });

  it("Edit opens the form filled in and sends only what changed", async () => {
    const lot = storeLot("1", { title: "Coins", description: "Old", startingPrice: 5, itemCount: 2 });
    const { sent } = await renderPage({
      "GET /api/lots?": json([lot]),
      "PATCH /api/lots/1": json({ ...lot, title: "Gold coins", description: undefined }),
      ...noPhotos("1"),
    });
    await pick("Coins", "Edit");
    expect(screen.getByLabelText("Title")).toHaveValue("Coins");
    expect(screen.getByLabelText("Item Count")).toHaveValue(2);
    await userEvent.clear(screen.getByLabelText("Title"));
    await userEvent.type(screen.getByLabelText("Title"), "Gold coins");
    await userEvent.clear(screen.getByLabelText("Description"));
    await submitForm();

    await waitFor(() => expect(cardTitles()).toEqual(["Gold coins"]));
    expect(sent().at(-1)).toEqual({ request: "PATCH /api/lots/1", body: '{"title":"Gold coins","description":null}' });
  });

  it("editing a live lot offers only its basics", async () => {
    await renderPage({ "GET /api/lots?": json([storeLot("1", { status: "LIVE" })]), ...noPhotos("1") });
    await pick("Stored lot 1", "Edit");
    for (const label of ["Platform", "Starting Price", "Reserve Price", "Scheduled At"]) {
      expect(screen.getByLabelText(label)).toBeDisabled();
    }
    for (const label of ["Title", "Description", "Item Count"]) expect(screen.getByLabelText(label)).toBeEnabled();
  });

  it("View shows the lot with its bids; a recorded bid reloads both and the card follows", async () => {
    const lot = storeLot("1", { status: "LIVE", startingPrice: 10 });
    const raised = { ...lot, currentBid: 30, bidCount: 1 };
    const bid = storeBid("7", { amount: 30, bidderName: "Ann", isWinning: true });
    const { sent } = await renderPage({
      "GET /api/lots?": json([lot]),
      "GET /api/lots/1": [json(lot), json(raised)],
      "GET /api/lots/1/bids": [json([]), json([bid])],
      "POST /api/lots/1/bids": json(bid, 201),
      ...noPhotos("1"),
    });
    const user = userEvent.setup();
    await pick("Stored lot 1", "View");
    const dialog = () => screen.getByRole("dialog", { name: "Stored lot 1" });
    expect(await within(dialog()).findByText("No bids on this lot yet")).toBeInTheDocument();

    await user.type(within(dialog()).getByLabelText("Bidder ID"), "bidder7");
    await user.type(within(dialog()).getByLabelText("Bidder Name"), "Ann");
    await user.type(within(dialog()).getByLabelText("Amount"), "30");
    await user.click(within(dialog()).getByRole("checkbox", { name: "Auto bid" }));
    await user.click(within(dialog()).getByRole("button", { name: "Record Bid" }));

    await waitFor(() => expect(within(dialog()).getByText("Bids (1)")).toBeInTheDocument());
    expect(within(dialog()).getByText("Ann")).toBeInTheDocument();
    expect(sent().find((call) => call.request === "POST /api/lots/1/bids")?.body).toBe(
      '{"bidderId":"bidder7","amount":30,"bidderName":"Ann","isAutoBid":true}',
    );
    await user.click(screen.getByRole("button", { name: "Close" }));
    const card = screen.getAllByRole("heading", { level: 2, name: "Stored lot 1" }).find((heading) => heading.closest(".group"))!.closest(".group") as HTMLElement;
    await waitFor(() => expect(within(card).getByText("$30.00")).toBeInTheDocument());
  });

  it("a refused bid is said in the form and nothing else changes", async () => {
    const lot = storeLot("1", { status: "LIVE", currentBid: 50 });
    await renderPage({
      "GET /api/lots?": json([lot]),
      "GET /api/lots/1": json(lot),
      "GET /api/lots/1/bids": json([]),
      "POST /api/lots/1/bids": problem(409, "The bid must be more than the current bid of 50.00."),
      ...noPhotos("1"),
    });
    await pick("Stored lot 1", "Record Bid");
    await userEvent.type(await screen.findByLabelText("Bidder ID"), "b1");
    await userEvent.type(screen.getByLabelText("Amount"), "40");
    await userEvent.click(screen.getByRole("button", { name: "Record Bid" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Could not record the bid: The bid must be more than the current bid of 50.00. Nothing was changed.",
    );
    expect(screen.getByLabelText("Amount")).toHaveValue(40);
  });

  it.each([
    ["Record Sale", { status: "SOLD", winningBid: 75, winnerName: "Ann" }, "Sold"],
    ["No Sale", { status: "NO_SALE" }, "No Sale"],
  ])("an ended lot is closed with %s", async (button, change, label) => {
    const lot = storeLot("1", { status: "ENDED", currentBid: 75 });
    const { sent } = await renderPage({
      "GET /api/lots?": json([lot]),
      "GET /api/lots/1": json(lot),
      "GET /api/lots/1/bids": json([storeBid("3", { amount: 75, bidderName: "Ann", isWinning: true })]),
      "POST /api/lots/1/status": json({ ...lot, ...change }),
      ...noPhotos("1"),
    });
    await pick("Stored lot 1", "Record Sale");
    expect(await screen.findByLabelText("Winning Bid")).toHaveValue(75);
    expect(screen.getByLabelText("Winner Name")).toHaveValue("Ann");
    await userEvent.click(screen.getAllByRole("button", { name: button }).at(-1)!);

    await waitFor(() => expect(screen.queryByLabelText("Winning Bid")).toBeNull());
    expect(sent().at(-1)).toEqual({ request: "POST /api/lots/1/status", body: JSON.stringify(change) });
    const card = screen.getAllByRole("heading", { level: 2, name: "Stored lot 1" }).find((heading) => heading.closest(".group"))!.closest(".group") as HTMLElement;
    expect(within(card).getByText(label)).toBeInTheDocument();
  });
});
