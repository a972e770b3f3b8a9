import { describe, expect, it } from "vitest";
import { DIALOG_SPRING, SLIDE_IN_FROM_LEFT, barGrowth, withDelay } from "./presets";

describe("withDelay", () => {
  it("gives a preset without timing a transition of the delay alone, so the default timing stays", () => {
    expect(withDelay(SLIDE_IN_FROM_LEFT, 0.3)).toEqual({ ...SLIDE_IN_FROM_LEFT, transition: { delay: 0.3 } });
  });

  it("keeps a preset's own timing and adds the delay", () => {
    expect(withDelay(DIALOG_SPRING, 0.1).transition).toEqual({ type: "spring", stiffness: 300, damping: 25, delay: 0.1 });
    expect(DIALOG_SPRING.transition).not.toHaveProperty("delay");
  });
});

describe("barGrowth", () => {
  it.each([
    [40, 0.2, "width" as const, { initial: { width: 0 }, animate: { width: "40%" } }],
    [75, 0.3, "height" as const, { initial: { height: 0 }, animate: { height: "75%" } }],
  ])("grows to %d%% after %d s along its %s", (percent, delay, axis, expected) => {
    expect(barGrowth(percent, delay, axis)).toEqual({
      ...expected,
      transition: { duration: 0.5, ease: "easeOut", delay },
    });
  });
});
