import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInStore } from "../../testing/renderInStore";
import { json, jsonPage } from "../../testing/stubFetch";
import { stubStore } from "../../testing/stubStore";
import { storeBid } from "../../testing/storeRecords";
import { BidsPage } from "./BidsPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("BidsPage with a store", () => {
  it("with no bids shows zeros and the way to where bids are recorded, never the samples", async () => {
    stubStore({ "GET /api/bids": json([]) });
    renderInStore(<BidsPage />);
    expect(await screen.findByText("No bids yet")).toBeInTheDocument();
    expect(screen.getByText("Total Bids").nextElementSibling).toHaveTextContent("0");
    expect(screen.getByRole("link", { name: "Go to Auction Lots" })).toHaveAttribute("href", "/lots");
    expect(screen.queryByText("BulkBuyer Inc")).toBeNull();
  });

  it("shows the store's bids, and a search that finds none says so", async () => {
    stubStore({ "GET /api/bids": json([storeBid("1", { bidderName: "Ann" }), storeBid("2", { bidderName: "Bo" })]) });
    renderInStore(<BidsPage />);
    await waitFor(() => expect(screen.getByText("Total Bids").nextElementSibling).toHaveTextContent("2"));
    await userEvent.type(screen.getByPlaceholderText("Search bids by bidder or lot..."), "zed");
    expect(await screen.findByText("No bids found")).toBeInTheDocument();
    expect(screen.queryByText("No bids yet")).toBeNull();
  });

  it("a failed load is said on screen", async () => {
    stubStore({ "GET /api/bids": { networkError: new TypeError("Failed to fetch") } });
    renderInStore(<BidsPage />);
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Could not load the bids: the server could not be reached. Nothing was changed.",
    );
    expect(screen.queryByText("No bids yet")).toBeNull();
    expect(console.error).toHaveBeenCalledWith("Failed to fetch bids:", expect.any(TypeError));
  });

  it("Load more appends the next page and the summary counts it", async () => {
    const { sent } = stubStore({
      "GET /api/bids": jsonPage([storeBid("3", { bidderName: "Cy" }), storeBid("2", { bidderName: "Bo" })], "/api/bids?limit=2&offset=2"),
      "GET /api/bids?limit=2&offset=2": json([storeBid("2", { bidderName: "Bo" }), storeBid("1", { bidderName: "Ann", isWinning: true })]),
    });
    renderInStore(<BidsPage />);
    await waitFor(() => expect(screen.getByText("Total Bids").nextElementSibling).toHaveTextContent("2"));
    expect(screen.queryByText("Ann")).toBeNull();
    expect(screen.getByText("Figures over the 2 latest bids loaded; Load more for older ones.")).toBeInTheDocument();

    await userEvent.click(screen.getByRole("button", { name: "Load more" }));
    await waitFor(() => expect(screen.getByText("Total Bids").nextElementSibling).toHaveTextContent("3"));
    expect(screen.getByText("Winning Bids").nextElementSibling).toHaveTextContent("1");
    expect(screen.getByText("Ann")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Load more" })).toBeNull();
    expect(screen.queryByText(/latest bids loaded/)).toBeNull();
    expect(sent().map((call) => call.request)).toEqual(["GET /api/bids", "GET /api/bids?limit=2&offset=2"]);
  });
});
