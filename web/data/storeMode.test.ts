import { describe, expect, it } from "vitest";
import { readStoreMode } from "./storeMode";

const head = (html: string) => new DOMParser().parseFromString(`<html><head>${html}</head><body></body></html>`, "text/html");

describe("readStoreMode", () => {
  it.each([
    ["no meta element: demo mode", "", null],
    ["the SQLite store", '<meta name="gavelry-store" content="sqlite">', "sqlite"],
    ["another store", '<meta name="gavelry-store" content="postgresql">', "postgresql"],
    ["an empty content: demo mode", '<meta name="gavelry-store" content="">', null],
    ["blank content: demo mode", '<meta name="gavelry-store" content="  ">', null],
    ["no content attribute: demo mode", '<meta name="gavelry-store">', null],
    ["another meta element does not count", '<meta name="description" content="sqlite">', null],
  ])("%s", (_case, html, expected) => {
    expect(readStoreMode(head(html))).toBe(expected);
  });
});
