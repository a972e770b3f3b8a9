import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { HTML_DOCUMENT, json, stubFetch } from "../../testing/stubFetch";
import { AnalyticsPage } from "./AnalyticsPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const pageText = () => document.body.textContent;

describe("AnalyticsPage", () => {
  it("asks for the statistics on show and once per change to another period, never for the current one", async () => {
    const user = userEvent.setup();
    const fetchStub = stubFetch(HTML_DOCUMENT, json({}), json({}), json({}));
    render(<AnalyticsPage />);
    await vi.waitFor(() => expect(fetchStub).toHaveBeenCalledTimes(1));
    expect(screen.getByRole("button", { name: "30 Days" })).toHaveClass("bg-nv-yellow", "text-black");
    const before = pageText();

    await user.click(screen.getByRole("button", { name: "30 Days" }));
    await user.click(screen.getByRole("button", { name: "7 Days" }));
    await user.click(screen.getByRole("button", { name: "7 Days" }));
    await user.click(screen.getByRole("button", { name: "90 Days" }));
    await vi.waitFor(() => expect(fetchStub).toHaveBeenCalledTimes(3));
    expect(fetchStub.mock.calls.map((call) => call[0])).toEqual(["/api/stats", "/api/stats", "/api/stats"]);

    expect(screen.getByRole("button", { name: "90 Days" })).toHaveClass("bg-nv-yellow");
    expect(screen.getByRole("button", { name: "30 Days" })).toHaveClass("text-text-secondary");
    expect(pageText()).toBe(before);
    await vi.waitFor(() => expect(console.error).toHaveBeenCalledWith("Failed to fetch stats:", expect.any(SyntaxError)));
    expect(console.error).toHaveBeenCalledTimes(1);
  });

  it("shows the fixed metrics with their trends: only Avg Bids/Lot falls", async () => {
    stubFetch(json({}));
    render(<AnalyticsPage />);
    const trends = [
      ["$45,280.00", "12.5%", "text-success"],
      ["98", "8.3%", "text-success"],
      ["87%", "2.1%", "text-success"],
      ["5.7", "1.2%", "text-error"],
    ];
    for (const [value, change, colour] of trends) {
      expect(screen.getByText(value, { selector: "p" })).toBeInTheDocument();
      const trend = screen.getByText(change);
      expect(trend).toHaveClass(colour);
      expect(trend.querySelector("svg")).toHaveClass(colour === "text-success" ? "lucide-arrow-up-right" : "lucide-arrow-down-right");
    }
    expect(screen.getAllByText("vs last period")).toHaveLength(4);
    for (const text of ["$462.00", "2.3 days", "156", "892", "(45 lots)", "$18,500.00", "$880.00"]) {
      expect(screen.getByText(text)).toBeInTheDocument();
    }
  });
});
