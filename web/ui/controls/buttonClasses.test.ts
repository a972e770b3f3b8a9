import { describe, expect, it } from "vitest";
import { buttonClasses } from "./buttonClasses";

const BASE =
  "relative inline-flex items-center justify-center gap-2 font-semibold rounded-lg transition-all duration-200 focus:outline-none focus:ring-2 focus:ring-offset-2 focus:ring-offset-dark-primary disabled:opacity-50 disabled:cursor-not-allowed";

describe("buttonClasses", () => {
  it.each([
    ["primary", "md", `${BASE} bg-nv-yellow text-black focus:ring-nv-yellow shadow-lg shadow-nv-yellow/20 px-5 py-2.5 text-sm`],
    ["secondary", "sm", `${BASE} bg-dark-tertiary text-white border border-border hover:bg-dark-hover focus:ring-border px-3 py-1.5 text-xs`],
    ["danger", "lg", `${BASE} bg-danger text-white hover:opacity-90 focus:ring-accent-red shadow-lg shadow-accent-red/20 px-6 py-3 text-base`],
    ["ghost", "sm", `${BASE} bg-transparent text-zinc-400 hover:text-white hover:bg-dark-tertiary focus:ring-border px-3 py-1.5 text-xs`],
    ["outline", "md", `${BASE} bg-transparent text-nv-yellow border border-nv-yellow hover:bg-nv-yellow hover:text-black focus:ring-nv-yellow px-5 py-2.5 text-sm`],
    ["unknown", "xl", BASE],
  ])("%s at %s", (variant, size, expected) => {
    expect(buttonClasses(variant, size)).toBe(expected);
  });
});
