import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderInStore } from "../../testing/renderInStore";
import { json, jsonPage } from "../../testing/stubFetch";
import { stubStore } from "../../testing/stubStore";
import { storeLot } from "../../testing/storeRecords";
import { SchedulePage } from "./SchedulePage";

const NOW = new Date(2026, 11, 15, 10, 0);

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
  vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
});

const upcoming = () => screen.getByRole("heading", { name: "Upcoming" }).parentElement!.parentElement!;

describe("SchedulePage with a store", () => {
  it("with nothing scheduled shows an empty calendar and the way to schedule a lot", async () => {
    const { sent } = stubStore({ "GET /api/lots?status=SCHEDULED": json([]) });
    renderInStore(<SchedulePage />);
    expect(await screen.findByRole("link", { name: "Schedule a Lot" })).toHaveAttribute("href", "/lots");
    expect(within(upcoming()).getByText("No upcoming auctions scheduled")).toBeInTheDocument();
    expect(screen.queryByText("Mixed Electronics Pallet")).toBeNull();
    expect(sent().map((call) => call.request)).toEqual(["GET /api/lots?status=SCHEDULED"]);
  });

  it("places the store's scheduled lots and lists the next ones", async () => {
    const at = new Date(2026, 11, 16, 9, 0).toISOString();
    stubStore({ "GET /api/lots?status=SCHEDULED": json([storeLot("1", { status: "SCHEDULED", title: "Coins", scheduledAt: at })]) });
    renderInStore(<SchedulePage />);
    await screen.findByRole("heading", { name: "Upcoming" });
    expect(within(upcoming()).getByRole("heading", { level: 3, name: "Coins" })).toBeInTheDocument();
    expect(screen.queryByRole("link", { name: "Schedule a Lot" })).toBeNull();
  });

  it("the play button starts the lot, which then leaves the schedule", async () => {
    vi.spyOn(console, "log").mockImplementation(() => {});
    const lot = storeLot("1", { status: "SCHEDULED", title: "Coins", scheduledAt: new Date(2026, 11, 16, 9, 0).toISOString() });
    const { sent } = stubStore({
      "GET /api/lots?status=SCHEDULED": json([lot]),
      "POST /api/lots/1/status": json({ ...lot, status: "LIVE" }),
    });
    renderInStore(<SchedulePage />);
    await userEvent.click(await screen.findByRole("button", { name: "Start" }));
    expect(await within(upcoming()).findByText("No upcoming auctions scheduled")).toBeInTheDocument();
    expect(screen.queryByText("Coins")).toBeNull();
    expect(sent().at(-1)).toEqual({ request: "POST /api/lots/1/status", body: '{"status":"LIVE"}' });
  });

  it("shows every scheduled lot, however many pages they take", async () => {
    const at = (day: number) => new Date(2026, 11, day, 9, 0).toISOString();
    const scheduled = (id: string, title: string, day: number) => storeLot(id, { status: "SCHEDULED", title, scheduledAt: at(day) });
    const { sent } = stubStore({
      "GET /api/lots?status=SCHEDULED": jsonPage([scheduled("3", "Coins", 16)], "/api/lots?status=SCHEDULED&offset=1"),
      "GET /api/lots?status=SCHEDULED&offset=1": jsonPage([scheduled("2", "Stamps", 17)], "/api/lots?status=SCHEDULED&offset=2"),
      "GET /api/lots?status=SCHEDULED&offset=2": json([scheduled("1", "Maps", 18)]),
    });
    renderInStore(<SchedulePage />);
    await screen.findByRole("heading", { name: "Upcoming" });
    for (const title of ["Coins", "Stamps", "Maps"]) {
      expect(within(upcoming()).getByRole("heading", { level: 3, name: title })).toBeInTheDocument();
    }
    expect(sent()).toHaveLength(3);
  });

  it("a failed later page is said on screen and shows no partial schedule", async () => {
    stubStore({
      "GET /api/lots?status=SCHEDULED": jsonPage([storeLot("1", { status: "SCHEDULED", title: "Coins" })], "/api/lots?status=SCHEDULED&offset=1"),
      "GET /api/lots?status=SCHEDULED&offset=1": { status: 500, body: "" },
    });
    renderInStore(<SchedulePage />);
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Could not load the lots: the server answered with status 500. Nothing was changed.",
    );
    expect(screen.queryByText("Coins")).toBeNull();
  });
});
