import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { BorderBeam } from "./BorderBeam";

const beamOf = (container: HTMLElement) => container.firstElementChild as HTMLElement;

describe("BorderBeam", () => {
  it("sets its custom properties from the defaults, with the delay negated", () => {
    const beam = beamOf(render(<BorderBeam />).container);
    const property = (name: string) => beam.style.getPropertyValue(name);
    expect([
      property("--size"),
      property("--duration"),
      property("--anchor"),
      property("--border-width"),
      property("--color-from"),
      property("--color-to"),
      property("--delay"),
    ]).toEqual(["200", "15", "90", "1.5", "#F1C40F", "#4396FD", "-0s"]);
  });

  it("keeps every class of its mask and beam and adds the caller's", () => {
    const beam = beamOf(render(<BorderBeam size={120} duration={8} delay={2} className="opacity-50" />).container);
    expect(beam.style.getPropertyValue("--delay")).toBe("-2s");
    expect(beam.style.getPropertyValue("--duration")).toBe("8");
    // Nothing of the mask or the beam may be lost when the classes are merged.
    expect([...beam.classList]).toEqual([
      "absolute",
      "inset-0",
      "rounded-[inherit]",
      "[border:calc(var(--border-width)*1px)_solid_transparent]",
      "![mask-clip:padding-box,border-box]",
      "![mask-composite:intersect]",
      "[mask:linear-gradient(transparent,transparent),linear-gradient(white,white)]",
      "after:absolute",
      "after:aspect-square",
      "after:w-[calc(var(--size)*1px)]",
      "after:animate-border-beam",
      "after:[animation-delay:var(--delay)]",
      "after:[background:linear-gradient(to_left,var(--color-from),var(--color-to),transparent)]",
      "after:[offset-anchor:calc(var(--anchor)*1%)_50%]",
      "after:[offset-path:rect(0_auto_auto_0_round_calc(var(--size)*1px))]",
      "opacity-50",
    ]);
  });
});
