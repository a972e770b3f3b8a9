import { describe, expect, it } from "vitest";
import { RESTING_ITEM, itemTransform, tiltTransform } from "./tiltTransforms";

describe("tiltTransform", () => {
  const box = { left: 100, top: 50, width: 600, height: 200 };

  it.each([
    ["the centre leaves the box flat", 400, 150, "rotateY(0deg) rotateX(0deg)"],
    ["the right edge of a 600 px box turns it 12 degrees", 700, 150, "rotateY(12deg) rotateX(0deg)"],
    ["the left edge turns it the other way", 100, 150, "rotateY(-12deg) rotateX(0deg)"],
    ["the bottom edge tips it back", 400, 250, "rotateY(0deg) rotateX(-4deg)"],
    ["the top edge tips it forward", 400, 50, "rotateY(0deg) rotateX(4deg)"],
  ])("%s", (_name, x, y, expected) => {
    expect(tiltTransform(x, y, box)).toBe(expected);
  });
});

describe("itemTransform", () => {
  it("lists translations in px then rotations in degrees", () => {
    expect(itemTransform({ translateX: 1, translateY: 2, translateZ: 20, rotateX: 3, rotateY: 4, rotateZ: 5 })).toBe(
      "translateX(1px) translateY(2px) translateZ(20px) rotateX(3deg) rotateY(4deg) rotateZ(5deg)",
    );
  });

  it("rests at zero", () => {
    expect(itemTransform(RESTING_ITEM)).toBe(
      "translateX(0px) translateY(0px) translateZ(0px) rotateX(0deg) rotateY(0deg) rotateZ(0deg)",
    );
  });
});
