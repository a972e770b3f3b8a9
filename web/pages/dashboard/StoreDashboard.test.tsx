import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInStore } from "../../testing/renderInStore";
import { json } from "../../testing/stubFetch";
import { problem, stubStore } from "../../testing/stubStore";
import { EMPTY_STORE_STATS, storeLot } from "../../testing/storeRecords";
import { DashboardPage } from "./DashboardPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const valueOf = (label: string) => screen.getByText(label).nextElementSibling?.textContent;

describe("DashboardPage with a store", () => {
  it("shows a loading state, then the store's zeros with the way to the first lot", async () => {
    let answer: (response: Response) => void = () => {};
    vi.stubGlobal("fetch", vi.fn(() => new Promise<Response>((resolve) => (answer = resolve))));
    renderInStore(<DashboardPage />);
    expect(screen.getByRole("status")).toHaveTextContent("Loading statistics…");
    expect(screen.queryByText("Active Lots")).toBeNull();

    await act(async () => answer(new Response(JSON.stringify(EMPTY_STORE_STATS), { status: 200 })));
    await screen.findByText("Active Lots");
    expect([valueOf("Active Lots"), valueOf("Today's Bids"), valueOf("Total Revenue"), valueOf("Total Sold")]).toEqual([
      "0",
      "0",
      "$0.00",
      "0",
    ]);
    expect(screen.getByRole("link", { name: "Create Lot" })).toHaveAttribute("href", "/lots");
    expect(screen.getByText("No recent bids")).toBeInTheDocument();
  });

  it("offers no first-lot step once the store holds lots", async () => {
    stubStore({ "GET /api/stats": json({ ...EMPTY_STORE_STATS, totalLots: 1, byStatus: { ...EMPTY_STORE_STATS.byStatus, DRAFT: 1 } }) });
    renderInStore(<DashboardPage />);
    await waitFor(() => expect(valueOf("Total Lots")).toBe("1"));
    expect(screen.queryByRole("link", { name: "Create Lot" })).toBeNull();
  });

  it.each([
    ["a failure status", problem(503, "The store is busy.")],
    ["an answer of the wrong shape", json({})],
  ])("%s is said on screen with no sample figure, and Try again loads anew", async (_case, failure) => {
    const { sent } = stubStore({ "GET /api/stats": [failure, json({ ...EMPTY_STORE_STATS, recentLots: [storeLot("1")] })] });
    renderInStore(<DashboardPage />);
    expect(await screen.findByRole("alert")).toHaveTextContent(/^Could not load the statistics: .+\. Nothing was changed\./);
    expect(screen.queryByText("$45,280.50")).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(await screen.findByText("Stored lot 1")).toBeInTheDocument();
    expect(sent().map((call) => call.request)).toEqual(["GET /api/stats", "GET /api/stats"]);
  });
});
