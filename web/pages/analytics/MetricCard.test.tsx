import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { Gavel } from "../../ui/icons";
import { MetricCard } from "./MetricCard";

describe("MetricCard", () => {
  it("a change of exactly 0 reads as 0% falling", () => {
    render(<MetricCard title="Flat" value={1} change={0} changeLabel="vs last period" icon={Gavel} />);
    const trend = screen.getByText("0%");
    expect(trend).toHaveClass("text-error");
    expect(trend.querySelector("svg")).toHaveClass("lucide-arrow-down-right");
  });

  it("without change or label shows no trend and no line under the value", () => {
    const { container } = render(<MetricCard title="Plain" value="42" icon={Gavel} />);
    expect(container.textContent).toBe("Plain42");
    expect(container.querySelector(".lucide-arrow-up-right, .lucide-arrow-down-right")).toBeNull();
    expect(screen.getByText("42")).toHaveClass("text-nv-yellow");
  });
});
