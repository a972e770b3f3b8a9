import "@testing-library/jest-dom/vitest";
import { cleanup } from "@testing-library/react";
import { MotionGlobalConfig } from "motion/react-sync";
import { afterEach, vi } from "vitest";

// Animations jump to their end state so presence exits finish at once.
MotionGlobalConfig.skipAnimations = true;

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

// jsdom lays nothing out, so every element would have no box and focus-trap
// would find nothing to Tab to: give a box to each element that CSS shows.
// (Tests of pure logic run without a document.)
if (typeof Element !== "undefined") {
  Element.prototype.getClientRects = function (this: Element) {
    for (let element: Element | null = this; element !== null; element = element.parentElement) {
      if (getComputedStyle(element).display === "none") return [] as unknown as DOMRectList;
    }
    return [new DOMRect(0, 0, 1, 1)] as unknown as DOMRectList;
  };
}
