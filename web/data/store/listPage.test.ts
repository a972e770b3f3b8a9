import { describe, expect, it, vi } from "vitest";
import { appendNew, loadWholeList, type ListPage } from "./listPage";
import type { StoreOutcome } from "./storeOutcome";

const rec = (id: string | number) => ({ id, name: `record ${id}` });
const ids = (list: readonly { id: string | number }[]) => list.map((item) => item.id);

describe("appendNew", () => {
  it.each([
    ["nothing held", [], [1, 2], [1, 2]],
    ["nothing new", [1, 2], [], [1, 2]],
    ["a page after the held ones", [1, 2], [3, 4], [1, 2, 3, 4]],
    ["a repeat from a shifted page is left out", [1, 2, 3], [3, 4], [1, 2, 3, 4]],
    ["a repeat within the new page is left out", [1], [2, 2, 3], [1, 2, 3]],
    ["ids compare as text", [1], ["1", "2"], [1, "2"]],
  ] as const)("%s", (_case, held, more, expected) => {
    expect(ids(appendNew(held.map(rec), more.map(rec)))).toEqual(expected);
  });

  it("keeps the held records themselves, not the repeats", () => {
    const held = [{ id: 1, name: "held" }];
    expect(appendNew(held, [{ id: 1, name: "repeat" }])[0]).toBe(held[0]);
  });
});

type Page = StoreOutcome<ListPage<{ id: number }>>;
const page = (items: number[], next: string | null): Page => ({ ok: true, value: { items: items.map((id) => ({ id })), next } });

describe("loadWholeList", () => {
  it("follows next links until none and joins the pages", async () => {
    const pages: Record<string, Page> = { "/p?": page([1, 2], "/p?offset=2"), "/p?offset=2": page([3, 4], "/p?offset=4"), "/p?offset=4": page([5], null) };
    const load = vi.fn(async (path: string) => pages[path]);
    const outcome = await loadWholeList(load, "/p?");
    expect(outcome).toEqual({ ok: true, value: [1, 2, 3, 4, 5].map((id) => ({ id })) });
    expect(load.mock.calls.map(([path]) => path)).toEqual(["/p?", "/p?offset=2", "/p?offset=4"]);
  });

  it("a single page without a next link is the whole list", async () => {
    const load = vi.fn(async () => page([7], null));
    expect(await loadWholeList(load, "/p?")).toEqual({ ok: true, value: [{ id: 7 }] });
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("stops at a link it has already followed", async () => {
    const pages: Record<string, Page> = { "/p?": page([1], "/p?offset=1"), "/p?offset=1": page([2], "/p?") };
    const load = vi.fn(async (path: string) => pages[path]);
    expect(await loadWholeList(load, "/p?")).toEqual({ ok: true, value: [{ id: 1 }, { id: 2 }] });
    expect(load).toHaveBeenCalledTimes(2);
  });

  it("a failed page fails the whole list", async () => {
    const failure = { message: "Could not load the lots: the server answered with status 500. Nothing was changed.", errors: [] };
    const pages: Record<string, Page> = { "/p?": page([1], "/p?offset=1"), "/p?offset=1": { ok: false, failure } };
    expect(await loadWholeList(async (path: string) => pages[path], "/p?")).toEqual({ ok: false, failure });
  });
});
