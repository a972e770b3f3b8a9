import { render, screen, waitFor } from "@testing-library/react";
import type { ReactElement } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { json, stubFetch } from "../testing/stubFetch";
import { BidsPage } from "./bids/BidsPage";
import { DashboardPage } from "./dashboard/DashboardPage";
import { LotsPage } from "./lots/LotsPage";
import { SchedulePage } from "./schedule/SchedulePage";

let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

// A 2xx answer of the wrong shape used to throw during the render and blank
// the whole document; now each page logs it and keeps its samples.
describe("a page given an answer of the wrong shape keeps its samples", () => {
  it.each<[string, () => ReactElement, unknown, string, string]>([
    ["dashboard, statistics as {}", () => <DashboardPage />, {}, "Failed to fetch stats:", "$45,280.50"],
    ["dashboard, statistics as null", () => <DashboardPage />, null, "Failed to fetch stats:", "$45,280.50"],
    ["dashboard, statistics without lists", () => <DashboardPage />, { activeLots: 1 }, "Failed to fetch stats:", "$45,280.50"],
    ["lots, an object for the list", () => <LotsPage />, { a: 1 }, "Failed to fetch lots:", "Gaming Console Bundle"],
    ["lots, a list of numbers", () => <LotsPage />, [1, 2], "Failed to fetch lots:", "Gaming Console Bundle"],
    ["bids, null for the list", () => <BidsPage />, null, "Failed to fetch bids:", "BulkBuyer Inc"],
    ["schedule, an object for the list", () => <SchedulePage />, { lots: [] }, "Failed to fetch lots:", "Gaming Console Bundle"],
  ])("%s", async (_case, page, body, failureText, sampleText) => {
    stubFetch(json(body));
    render(page());
    await waitFor(() => expect(consoleError).toHaveBeenCalledWith(failureText, expect.objectContaining({ name: "WrongShapeError" })));
    expect(screen.getAllByText(sampleText).length).toBeGreaterThan(0);
  });
});
