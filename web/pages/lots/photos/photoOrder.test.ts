import { describe, expect, it } from "vitest";
import { fitWithin, moveTo, withPhoto } from "./photoOrder";

const photo = (id: string, position: number) => ({ id, position, width: 100, height: 100, bytes: 1 });

describe("photo order", () => {
  it.each<[string, number, number, string[]]>([
    ["the last to the front (make cover)", 3, 0, ["d", "a", "b", "c"]],
    ["one to the right", 1, 2, ["a", "c", "b", "d"]],
    ["one to the left", 2, 1, ["a", "c", "b", "d"]],
    ["the first to the end", 0, 3, ["b", "c", "d", "a"]],
    ["onto itself", 2, 2, ["a", "b", "c", "d"]],
  ])("moves %s", (_case, from, to, order) => {
    const ids = ["a", "b", "c", "d"];
    expect(moveTo(ids, from, to)).toEqual(order);
    expect(ids).toEqual(["a", "b", "c", "d"]);
  });

  it("places an added photo by its position and replaces an older copy of it", () => {
    const held = [photo("1", 1), photo("2", 2)];
    expect(withPhoto(held, photo("3", 3)).map((p) => p.id)).toEqual(["1", "2", "3"]);
    expect(withPhoto(held, photo("1", 1))).toHaveLength(2);
    expect(withPhoto([photo("2", 2), photo("3", 3)], photo("1", 1)).map((p) => p.id)).toEqual(["1", "2", "3"]);
  });

  it.each([
    [4000, 3000, { width: 480, height: 360 }],
    [1200, 2400, { width: 240, height: 480 }],
    [300, 200, { width: 300, height: 200 }],
    [10000, 1, { width: 480, height: 1 }],
  ])("a %i×%i photo's thumbnail is %j", (width, height, size) => {
    expect(fitWithin(width, height, 480)).toEqual(size);
  });
});
