import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInStore } from "../../testing/renderInStore";
import { json } from "../../testing/stubFetch";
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
});
