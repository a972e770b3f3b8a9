import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInStore } from "../../testing/renderInStore";
import { json, jsonPage } from "../../testing/stubFetch";
import { problem, stubStore, type Routes } from "../../testing/stubStore";
import { storeLot } from "../../testing/storeRecords";
import { LotsPage } from "./LotsPage";

// The store's lots a page at a time, and the search asked of the server.

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "log").mockImplementation(() => {});
});

const cardTitles = () => [...document.querySelectorAll("h2.text-lg")].map((h) => h.textContent);
const loadMoreButton = () => screen.queryByRole("button", { name: "Load more" });
const requests = (sent: () => { request: string }[]) => sent().map((call) => call.request);
const lots = (...ids: string[]) => ids.map((id) => storeLot(id));

async function renderPage(routes: Routes) {
  const store = stubStore(routes);
  renderInStore(<LotsPage />);
  await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  return store;
}

describe("LotsPage with a store, page by page", () => {
  it("Load more appends the next page without repeats, and goes once no page follows", async () => {
    const { sent } = await renderPage({
      "GET /api/lots?": jsonPage(lots("5", "4"), "/api/lots?limit=2&offset=2"),
      // Page two repeats lot 4: a lot was added between the two loads.
      "GET /api/lots?limit=2&offset=2": jsonPage(lots("4", "3"), "/api/lots?limit=2&offset=4"),
      "GET /api/lots?limit=2&offset=4": json(lots("2")),
    });
    expect(cardTitles()).toEqual(["Stored lot 5", "Stored lot 4"]);

    await userEvent.click(loadMoreButton()!);
    await waitFor(() => expect(cardTitles()).toEqual(["Stored lot 5", "Stored lot 4", "Stored lot 3"]));
    await userEvent.click(loadMoreButton()!);
    await waitFor(() => expect(cardTitles()).toEqual(["Stored lot 5", "Stored lot 4", "Stored lot 3", "Stored lot 2"]));
    expect(loadMoreButton()).toBeNull();
    expect(requests(sent)).toEqual(["GET /api/lots?", "GET /api/lots?limit=2&offset=2", "GET /api/lots?limit=2&offset=4"]);
  });

  it("without a Link header there is no Load more", async () => {
    await renderPage({ "GET /api/lots?": json(lots("1", "2")) });
    expect(cardTitles()).toEqual(["Stored lot 1", "Stored lot 2"]);
    expect(loadMoreButton()).toBeNull();
  });

  it("a failed Load more says so, keeps the lots and tries again on request", async () => {
    await renderPage({
      "GET /api/lots?": jsonPage(lots("2"), "/api/lots?offset=1"),
      "GET /api/lots?offset=1": [problem(503, "The store is busy."), json(lots("1"))],
    });
    await userEvent.click(loadMoreButton()!);
    expect(await screen.findByRole("alert")).toHaveTextContent("Could not load the lots: The store is busy. Nothing was changed.");
    expect(cardTitles()).toEqual(["Stored lot 2"]);

    await userEvent.click(loadMoreButton()!);
    await waitFor(() => expect(cardTitles()).toEqual(["Stored lot 2", "Stored lot 1"]));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a created lot goes first and a later page does not repeat it", async () => {
    const created = storeLot("9", { title: "Cameras" });
    await renderPage({
      "GET /api/lots?": jsonPage(lots("2"), "/api/lots?offset=1"),
      "GET /api/lots?offset=1": json([created, storeLot("1")]),
      "POST /api/lots": json(created, 201),
    });
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Create Lot" }));
    await user.type(screen.getByLabelText("Title"), "Cameras");
    await user.type(screen.getByLabelText("Starting Price"), "25");
    await user.click(screen.getAllByRole("button", { name: "Create Lot" }).at(-1)!);
    await waitFor(() => expect(cardTitles()).toEqual(["Cameras", "Stored lot 2"]));

    await user.click(loadMoreButton()!);
    await waitFor(() => expect(cardTitles()).toEqual(["Cameras", "Stored lot 2", "Stored lot 1"]));
  });

  it("the search narrows the held lots at once and asks the server once typing pauses", async () => {
    const { sent } = await renderPage({
      "GET /api/lots?": jsonPage([storeLot("1", { title: "Coins" }), storeLot("2", { title: "Stamps" })], "/api/lots?offset=2"),
      "GET /api/lots?q=coin": json([storeLot("1", { title: "Coins" }), storeLot("3", { title: "Coin album" })]),
      "GET /api/lots?q=zzz": json([]),
    });
    const user = userEvent.setup();
    await user.type(screen.getByPlaceholderText("Search lots..."), "coin");
    expect(cardTitles()).toEqual(["Coins"]);
    expect(requests(sent)).toEqual(["GET /api/lots?"]);

    await waitFor(() => expect(cardTitles()).toEqual(["Coins", "Coin album"]));
    // One request for the whole word, and the answer's missing Link ends paging.
    expect(requests(sent)).toEqual(["GET /api/lots?", "GET /api/lots?q=coin"]);
    expect(loadMoreButton()).toBeNull();

    await user.clear(screen.getByPlaceholderText("Search lots..."));
    await user.type(screen.getByPlaceholderText("Search lots..."), "zzz");
    expect(await screen.findByText("No lots found")).toBeInTheDocument();
    await waitFor(() => expect(requests(sent).at(-1)).toBe("GET /api/lots?q=zzz"));
    expect(screen.queryByText("No lots yet")).toBeNull();
  });

  it("a page that arrives after the search changed is dropped", async () => {
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const { fetchStub } = await renderPage({
      "GET /api/lots?": jsonPage([storeLot("1", { title: "Coins" })], "/api/lots?offset=1"),
      "GET /api/lots?offset=1": json([storeLot("2", { title: "Coin box" })]),
      "GET /api/lots?q=coin": json([storeLot("1", { title: "Coins" })]),
    });
    const answer = fetchStub.getMockImplementation()!;
    fetchStub.mockImplementationOnce(async (url, init) => {
      await held;
      return answer(url, init);
    });
    const user = userEvent.setup();
    await user.click(loadMoreButton()!);
    await user.type(screen.getByPlaceholderText("Search lots..."), "coin");
    await waitFor(() => expect(fetchStub.mock.calls.map(([url]) => url)).toContain("/api/lots?q=coin"));
    await act(async () => release());
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(cardTitles()).toEqual(["Coins"]);
  });
});
