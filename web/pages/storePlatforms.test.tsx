import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactElement } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { STORE_PLATFORM_ORDER } from "../domain";
import { renderInStore } from "../testing/renderInStore";
import { json } from "../testing/stubFetch";
import { stubStore, type Routes } from "../testing/stubStore";
import { EMPTY_STORE_STATS, storeBid, storeLot } from "../testing/storeRecords";
import { AnalyticsPage } from "./analytics/AnalyticsPage";
import { BidsPage } from "./bids/BidsPage";
import { DashboardPage } from "./dashboard/DashboardPage";
import { LotsPage } from "./lots/LotsPage";

// A store lists eBay among the platforms, in its own order, on every page
// that lists platforms; the demo keeps its five (its own tests hold that).

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const STORE_LABELS = ["Whatnot", "eBay", "HiBid", "Proxibid", "Pellora", "Other"];
const optionTexts = (select: HTMLElement) => [...(select as HTMLSelectElement).options].map((option) => option.text);
const zeroes = Object.fromEntries(STORE_PLATFORM_ORDER.map((platform) => [platform, platform === "EBAY" ? 2 : 0]));

const REPORT = {
  days: 30,
  from: "2026-11-15T10:00:00.000Z",
  to: "2026-12-15T10:00:00.000Z",
  current: { revenue: 0, lotsSold: 0, lotsEnded: 0, conversionRate: 0, bids: 0, bidsPerLot: 0, lotsCreated: 0, averageWinningBid: 0, averageDurationDays: 0 },
  previous: { revenue: 0, lotsSold: 0, lotsEnded: 0, conversionRate: 0, bids: 0, bidsPerLot: 0, lotsCreated: 0, averageWinningBid: 0, averageDurationDays: 0 },
  trend: [],
  platforms: STORE_PLATFORM_ORDER.map((platform) => ({ platform, lots: 0, revenue: 0 })),
};

describe("store mode's platforms", () => {
  it.each<[string, () => ReactElement, Routes, () => Promise<string[]>]>([
    [
      "the lots filter",
      () => <LotsPage />,
      { "GET /api/lots?": json([storeLot("1", { platform: "EBAY", title: "Camera" })]) },
      async () => {
        await userEvent.click(await screen.findByRole("button", { name: /Filters/ }));
        return optionTexts(screen.getByLabelText("Platform")).slice(1);
      },
    ],
    [
      "the create form",
      () => <LotsPage />,
      { "GET /api/lots?": json([]) },
      async () => {
        await userEvent.click((await screen.findAllByRole("button", { name: "Create Lot" }))[0]);
        return optionTexts(screen.getByLabelText("Platform"));
      },
    ],
    [
      "the bids filter",
      () => <BidsPage />,
      { "GET /api/bids": json([storeBid("1", { platform: "EBAY" })]) },
      async () => {
        await userEvent.click(await screen.findByRole("button", { name: /Filters/ }));
        return optionTexts(screen.getByLabelText("Platform")).slice(1);
      },
    ],
    [
      "the dashboard's platform bars",
      () => <DashboardPage />,
      { "GET /api/stats": json({ ...EMPTY_STORE_STATS, byPlatform: zeroes }) },
      async () => {
        const panel = (await screen.findByRole("heading", { name: "Platforms" })).closest(".p-6") as HTMLElement;
        return [...panel.querySelectorAll(".space-y-3 span.text-text-secondary")].map((label) => label.textContent ?? "");
      },
    ],
    [
      "the analytics' platform rows",
      () => <AnalyticsPage />,
      { "GET /api/analytics?days=30": json(REPORT) },
      async () => {
        const panel = (await screen.findByRole("heading", { name: "Platform Performance" })).closest(".p-6") as HTMLElement;
        await waitFor(() => expect(within(panel).getByText("eBay")).toBeInTheDocument());
        return [...panel.querySelectorAll(".font-medium")].map((label) => label.textContent ?? "").filter((text) => STORE_LABELS.includes(text));
      },
    ],
  ])("%s lists them in store order", async (_case, page, routes, read) => {
    stubStore(routes);
    renderInStore(page());
    expect(await read()).toEqual(STORE_LABELS);
  });

  it("an eBay lot's card carries eBay's own badge colour", async () => {
    stubStore({ "GET /api/lots?": json([storeLot("1", { platform: "EBAY", title: "Camera" })]) });
    renderInStore(<LotsPage />);
    const card = (await screen.findByRole("heading", { name: "Camera" })).closest(".group") as HTMLElement;
    expect(within(card).getByText("eBay")).toHaveClass("text-yellow-400", "bg-yellow-500/20");
  });
});
