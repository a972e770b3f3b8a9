import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Lot } from "../../domain";
import { HTML_DOCUMENT, json, stubFetch } from "../../testing/stubFetch";
import { SchedulePage } from "./SchedulePage";

// 20 January 2026, 10:00 local time.
const NOW = new Date(2026, 0, 20, 10, 0);

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
});

function lot(id: string, title: string, scheduledAt: Date): Lot {
  return {
    id,
    lotId: `AL-${id}`,
    platform: "HIBID",
    title,
    itemCount: 1,
    startingPrice: 10,
    bidCount: 0,
    status: "SCHEDULED",
    scheduledAt: scheduledAt.toISOString(),
    createdAt: NOW.toISOString(),
    updatedAt: NOW.toISOString(),
  };
}

/** Renders the page with the given answers; tests wait for what each answer leads to. */
async function renderPage(...answers: Parameters<typeof stubFetch>) {
  const fetchStub = stubFetch(...answers);
  render(<SchedulePage />);
  await vi.waitFor(() => expect(fetchStub).toHaveBeenCalledTimes(1));
  return fetchStub;
}

const heading = () => screen.getByRole("heading", { level: 2, name: /\d{4}$/ }).textContent;
/** The day cell showing `day` as its number. */
const dayCell = (day: number) => screen.getByText(String(day), { selector: "div.text-sm" }).parentElement!;
const upcomingTitles = () =>
  within(screen.getByRole("heading", { name: "Upcoming" }).parentElement!.parentElement!)
    .queryAllByRole("heading", { level: 3 })
    .map((title) => title.textContent);

describe("SchedulePage", () => {
  it("asks once for the scheduled lots and shows the samples when that fails", async () => {
    const fetchStub = await renderPage(HTML_DOCUMENT);
    expect(fetchStub.mock.calls[0][0]).toBe("/api/lots?status=SCHEDULED");
    await vi.waitFor(() => expect(console.error).toHaveBeenCalledWith("Failed to fetch lots:", expect.any(SyntaxError)));
    expect(within(dayCell(20)).getByText("Mixed Electronics Pallet")).toBeInTheDocument();
    expect(within(dayCell(21)).getByText("Premium Apple Products")).toBeInTheDocument();
    expect(within(dayCell(22)).getByText("Gaming Console Bundle")).toBeInTheDocument();
    expect(upcomingTitles()).toEqual(["Mixed Electronics Pallet", "Premium Apple Products", "Gaming Console Bundle"]);
  });

  it("pages back across the year, marks today only in the current month, and returns with Today", async () => {
    const user = userEvent.setup();
    await renderPage(json([]));
    expect(heading()).toBe("January 2026");
    expect(dayCell(20)).toHaveClass("border-nv-yellow", "bg-nv-yellow/10");

    await user.click(screen.getByRole("button", { name: "Previous month" }));
    expect(heading()).toBe("December 2025");
    expect(dayCell(20)).not.toHaveClass("border-nv-yellow");
    expect(document.querySelector(".border-nv-yellow")).toBeNull();

    await user.click(screen.getByRole("button", { name: "Next month" }));
    await user.click(screen.getByRole("button", { name: "Next month" }));
    expect(heading()).toBe("February 2026");
    expect(document.querySelector(".border-nv-yellow")).toBeNull();

    await user.click(screen.getByRole("button", { name: "Today" }));
    expect(heading()).toBe("January 2026");
    expect(dayCell(20)).toHaveClass("border-nv-yellow");
  });

  it("shows two chips and +1 more for three lots on a day, and today keeps its colours", async () => {
    await renderPage(
      json([
        lot("a", "First", new Date(2026, 0, 20, 12)),
        lot("b", "Second", new Date(2026, 0, 20, 13)),
        lot("c", "Third", new Date(2026, 0, 20, 14)),
        lot("d", "Other day", new Date(2026, 0, 25, 9)),
      ]),
    );
    await screen.findByText("+1 more");
    const today = dayCell(20);
    expect(within(today).getByText("First")).toHaveClass("text-white", "bg-blue-500/20");
    expect(within(today).getByText("Second")).toBeInTheDocument();
    expect(within(today).queryByText("Third")).not.toBeInTheDocument();
    expect(within(today).getByText("+1 more")).toBeInTheDocument();
    expect(today).toHaveClass("border-nv-yellow", "bg-nv-yellow/10");
    expect(today).not.toHaveClass("bg-success/5");
    expect(dayCell(25)).toHaveClass("border-success/50", "bg-success/5");
    expect(dayCell(24)).toHaveClass("border-border");
  });

  it("keeps past lots on the calendar but out of the Upcoming panel", async () => {
    await renderPage(json([lot("p", "Yesterday's lot", new Date(2026, 0, 19, 10))]));
    await screen.findByText("No upcoming auctions scheduled");
    expect(within(dayCell(19)).getByText("Yesterday's lot")).toBeInTheDocument();
    expect(upcomingTitles()).toEqual([]);
    expect(screen.getByText("No upcoming auctions scheduled")).toBeInTheDocument();
  });

  it("colours a start later today yellow and the same time on another day muted", async () => {
    await renderPage(json([lot("t", "Today", new Date(2026, 0, 20, 15, 5)), lot("m", "Tomorrow", new Date(2026, 0, 21, 15, 5))]));
    const times = await screen.findAllByText("3:05 PM");
    expect(times.map((time) => time.classList.contains("text-nv-yellow"))).toEqual([true, false]);
    expect(times[1]).toHaveClass("text-text-muted");
  });
});
