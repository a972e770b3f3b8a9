import { render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { MotionFeatures } from "../../ui/motion/MotionFeatures";
import { RevenueBarChart } from "./RevenueBarChart";
import { WEEKLY_REVENUE } from "./sampleAnalytics";

const barHeights = (container: HTMLElement) =>
  [...container.querySelectorAll<HTMLElement>(".bg-gradient-to-t")].map((bar) => bar.style.height);

describe("RevenueBarChart", () => {
  it("grows Week 4 to the top of the plot and Week 1 the least", async () => {
    const { container } = render(<RevenueBarChart data={WEEKLY_REVENUE} />, { wrapper: MotionFeatures });
    // The growth ends at once in tests, but on the next frame.
    await vi.waitFor(() => expect(barHeights(container).every((height) => height.endsWith("%"))).toBe(true));
    const heights = barHeights(container).map(parseFloat);
    expect(heights[3]).toBe(100);
    expect(Math.min(...heights)).toBe(heights[0]);
    expect(container.textContent).toContain("$14,680.00");
  });

  it("with all-zero data keeps every bar at its 4 px floor, with no division by zero", async () => {
    const zeros = ["A", "B", "C"].map((label) => ({ label, value: 0 }));
    const { container } = render(<RevenueBarChart data={zeros} />, { wrapper: MotionFeatures });
    await vi.waitFor(() => expect(barHeights(container)).toEqual(["0%", "0%", "0%"]));
    for (const bar of container.querySelectorAll(".bg-gradient-to-t")) expect(bar).toHaveClass("min-h-1");
  });
});
