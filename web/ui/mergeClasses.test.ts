import { describe, expect, it } from "vitest";
import { mergeClasses } from "./mergeClasses";
import { statusBadgeClasses } from "../domain";

const GREEN_STATUS = statusBadgeClasses("LIVE");

describe("mergeClasses", () => {
  it.each([
    ["strings and numbers are joined with single spaces", ["a", "b", 3], "a b 3"],
    ["arrays contribute their members recursively", ["a", ["b", ["c"]]], "a b c"],
    ["objects contribute their truthy keys", [{ a: true, b: false, c: 1 }], "a c"],
    ["falsy inputs contribute nothing", ["a", false, null, undefined, 0, "", "b"], "a b"],
    ["a base string and false equals the base", ["px-3 py-2 text-sm", false], "px-3 py-2 text-sm"],
    ["the later of two text colours wins", ["text-white text-black"], "text-black"],
    ["the later of two paddings wins", ["px-3", "px-5"], "px-5"],
    ["the later of two widths wins", ["w-[300px]", "w-10"], "w-10"],
    ["variants keep conflicts apart", ["hover:bg-red-500 bg-blue-500"], "hover:bg-red-500 bg-blue-500"],
    ["a caller's background overrides a token background", ["bg-nv-yellow text-black", "bg-success hover:bg-success"], "text-black bg-success hover:bg-success"],
    ["font size and token text colour never remove each other", ["text-3xl", "text-text-primary"], "text-3xl text-text-primary"],
    ["font size and theme status colour coexist", ["text-status-live text-xs"], "text-status-live text-xs"],
    ["the input shadow gives way to a later shadow", ["shadow-input", "shadow-lg"], "shadow-lg"],
    ["the input shadow keeps a shadow colour", ["shadow-input", "shadow-nv-yellow/20"], "shadow-input shadow-nv-yellow/20"],
    ["the border beam animation gives way to a later animation", ["after:animate-border-beam after:animate-spin"], "after:animate-spin"],
  ])("%s", (_name, inputs, expected) => {
    expect(mergeClasses(...(inputs as Parameters<typeof mergeClasses>))).toBe(expected);
  });

  it("a colour map after fixed classes ending in text-white keeps the map's text colour", () => {
    const merged = mergeClasses("px-2 py-0.5 rounded text-xs font-medium text-white", GREEN_STATUS);
    const classes = merged.split(" ");
    expect(classes).toContain("text-green-400");
    expect(classes).not.toContain("text-white");
    expect(classes).toEqual(expect.arrayContaining(["bg-green-500/20", "border-green-500/30", "text-xs"]));
  });

  it("text-white after a colour map replaces the map's text colour", () => {
    const classes = mergeClasses(GREEN_STATUS, "text-white").split(" ");
    expect(classes).toContain("text-white");
    expect(classes).not.toContain("text-green-400");
    expect(classes).toEqual(expect.arrayContaining(["bg-green-500/20", "border-green-500/30"]));
  });
});
