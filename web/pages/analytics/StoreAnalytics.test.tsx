import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { AnalyticsPeriod, AnalyticsReport } from "../../domain";
import { renderInStore } from "../../testing/renderInStore";
import { json } from "../../testing/stubFetch";
import { problem, stubStore } from "../../testing/stubStore";
import { AnalyticsPage } from "./AnalyticsPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const period = (revenue: number, lotsSold: number): AnalyticsPeriod => ({
  revenue,
  lotsSold,
  lotsEnded: lotsSold,
  conversionRate: lotsSold ? 100 : 0,
  bids: 4,
  bidsPerLot: 2,
  lotsCreated: 3,
  averageWinningBid: lotsSold ? revenue / lotsSold : 0,
  averageDurationDays: 1.5,
});

const report = (days: number, current: AnalyticsPeriod, previous: AnalyticsPeriod): AnalyticsReport => ({
  days,
  from: "2026-11-15T10:00:00.000Z",
  to: "2026-12-15T10:00:00.000Z",
  current,
  previous,
  trend: ["2026-11-15", "2026-11-23", "2026-11-30", "2026-12-08"].map((day, index) => ({
    from: `${day}T10:00:00.000Z`,
    to: "2026-12-15T10:00:00.000Z",
    revenue: index === 3 ? current.revenue : 0,
  })),
  platforms: (["WHATNOT", "HIBID", "PROXIBID", "PELLORA", "OTHER"] as const).map((platform) => ({
    platform,
    lots: platform === "HIBID" ? 3 : 0,
    revenue: platform === "HIBID" ? current.revenue : 0,
  })),
});

/** The figure below a metric card's title. */
const metric = (title: string) => screen.getByText(title).nextElementSibling?.textContent;

describe("AnalyticsPage with a store", () => {
  it("shows the store's figures for 30 days, then asks for 7 days when chosen", async () => {
    const { sent } = stubStore({
      "GET /api/analytics?days=30": json(report(30, period(600, 2), period(400, 2))),
      "GET /api/analytics?days=7": json(report(7, period(150, 1), period(0, 0))),
    });
    renderInStore(<AnalyticsPage />);
    await waitFor(() => expect(metric("Total Revenue")).toBe("$600.00"));
    expect(screen.getByText("50%")).toHaveClass("text-success");
    expect(metric("Lots Sold")).toBe("2");
    expect(screen.getByText("Last 30 days")).toBeInTheDocument();
    expect(screen.getByText("Nov 15")).toBeInTheDocument();
    expect(screen.getByText("(3 lots)")).toBeInTheDocument();
    expect(screen.getByText("Avg Auction Duration").nextElementSibling).toHaveTextContent("1.5 days");
    expect(screen.queryByText("$45,280.00")).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "7 Days" }));
    await waitFor(() => expect(metric("Total Revenue")).toBe("$150.00"));
    // The previous 7 days sold nothing; their bids per lot equal these.
    expect(screen.getAllByText("none in the previous 7 days")).toHaveLength(3);
    expect(screen.getByText("vs the previous 7 days")).toBeInTheDocument();
    expect(sent().map((call) => call.request)).toEqual(["GET /api/analytics?days=30", "GET /api/analytics?days=7"]);
  });

  it("a refused period is said on screen", async () => {
    stubStore({ "GET /api/analytics?days=30": problem(422, "days must be 7, 30 or 90") });
    renderInStore(<AnalyticsPage />);
    expect(await screen.findByRole("alert")).toHaveTextContent("Could not load the analytics: days must be 7, 30 or 90. Nothing was changed.");
    expect(screen.queryByText("Total Revenue")).toBeNull();
  });
});
