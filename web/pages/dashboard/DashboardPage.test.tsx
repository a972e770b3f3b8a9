import { render, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { AuctionStats } from "../../domain";
import { HTML_DOCUMENT, json, stubFetch } from "../../testing/stubFetch";
import { DashboardPage } from "./DashboardPage";
import { SAMPLE_STATS } from "./sampleStats";

let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

/** The value shown under a stat card's or tile's label. */
const valueOf = (label: string | RegExp) => screen.getByText(label).nextElementSibling?.textContent;
const beams = (container: HTMLElement) => container.querySelectorAll('[class*="animate-border-beam"]');

const ANSWER: AuctionStats = {
  ...SAMPLE_STATS,
  activeLots: 0,
  totalSold: 0,
  totalNoSale: 0,
  byStatus: { SOLD: 10, ACTIVE: 10 },
  recentLots: [
    {
      id: "a",
      lotId: "AL-20260301-0001",
      title: "Answered lot",
      platform: "PELLORA",
      status: "LIVE",
      itemCount: 3,
      startingPrice: 40,
      currentBid: 0,
      bidCount: 0,
      createdAt: "2026-03-01T10:00:00.000Z",
      updatedAt: "2026-03-01T10:00:00.000Z",
    },
  ],
  recentBids: [
    {
      id: "b",
      lotId: "AL-20260301-0001",
      bidderId: "buyer123",
      bidderName: "",
      platform: "PELLORA",
      amount: 55,
      bidAt: "2026-03-01T10:00:00.000Z",
      isWinning: true,
      isAutoBid: false,
    },
  ],
};

describe("DashboardPage", () => {
  it("shows the sample statistics when the answer is not JSON", async () => {
    const fetchStub = stubFetch(HTML_DOCUMENT);
    const { container } = render(<DashboardPage />);
    await waitFor(() => expect(consoleError).toHaveBeenCalledWith("Failed to fetch stats:", expect.any(SyntaxError)));
    expect(fetchStub.mock.calls.map((call) => call[0])).toEqual(["/api/stats"]);

    expect([valueOf("Active Lots"), valueOf("Today's Bids"), valueOf("Total Revenue"), valueOf("Total Sold")]).toEqual([
      "8",
      "47",
      "$45,280.50",
      "98",
    ]);
    expect(["Live auctions", "12 lots created", "Avg $462.05", "14 no sale"].map((t) => screen.getByText(t))).toHaveLength(4);
    expect(beams(container)).toHaveLength(1);
    expect(screen.getByText("Active Lots").closest('[class*="bg-bg-card"]')?.firstElementChild).toBe(beams(container)[0]);
    expect(screen.getByText("No recent lots")).toBeInTheDocument();
    expect(screen.getByText("No recent bids")).toBeInTheDocument();
    expect([valueOf("Total Lots"), valueOf("Total Bids"), valueOf("Sale Rate"), valueOf("Avg Sale")]).toEqual([
      "156",
      "892",
      "88%",
      "$462.05",
    ]);
  });

  it("an answer replaces the samples in every figure, row and count", async () => {
    stubFetch(json(ANSWER));
    const { container } = render(<DashboardPage />);
    await screen.findByText("Answered lot");

    expect(valueOf("Active Lots")).toBe("0");
    expect(beams(container)).toHaveLength(0);
    expect(valueOf("Sale Rate")).toBe("0%");
    expect(screen.queryByText("No recent lots")).toBeNull();

    const lotRow = screen.getByText("Answered lot").closest(".justify-between") as HTMLElement;
    expect(within(lotRow).getByText("$40.00")).toBeInTheDocument();
    expect(within(lotRow).getByText("Live")).toHaveClass("text-white", "bg-green-500/20");
    expect(within(lotRow).getByText("Pellora")).toHaveClass("text-white", "bg-zinc-500/20");

    const bidRow = screen.getByText("buyer123").closest(".justify-between") as HTMLElement;
    expect(within(bidRow).getByText("$55.00")).toBeInTheDocument();
    expect(within(bidRow).getByText("Mar 1, 2026, 03:30 PM")).toBeInTheDocument();
    expect(bidRow.querySelector(".bg-success")).not.toBeNull();

    const statusPanel = screen.getByRole("heading", { name: "Lot Status" }).closest(".p-6") as HTMLElement;
    const counts = ["Draft", "Sold", "No Sale"].map((label) => within(statusPanel).getByText(label).nextSibling?.textContent);
    expect(counts).toEqual(["0", "10", "0"]);
    expect(within(statusPanel).queryByText("ACTIVE")).toBeNull();
  });
});
