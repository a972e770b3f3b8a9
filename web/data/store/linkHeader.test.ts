import { describe, expect, it } from "vitest";
import { nextLinkTarget, sameServerPath } from "./linkHeader";

describe("nextLinkTarget", () => {
  it.each([
    ["no header", null, null],
    ["an empty header", "", null],
    ["the server's own form", '</api/lots?status=LIVE&limit=50&offset=50>; rel="next"', "/api/lots?status=LIVE&limit=50&offset=50"],
    ["an unquoted rel", "</api/bids?offset=50>; rel=next", "/api/bids?offset=50"],
    ["rel in capitals", '</a?offset=2>; REL="NEXT"', "/a?offset=2"],
    ["next among several relation types", '</a?offset=2>; rel="last next"', "/a?offset=2"],
    ["next as the second link", '</a?offset=0>; rel="first", </a?offset=2>; rel="next"', "/a?offset=2"],
    ["a comma inside the target", '</api/lots?q=a,b&offset=50>; rel="next"', "/api/lots?q=a,b&offset=50"],
    ["other parameters before rel", '</a?offset=2>; title="page, two"; rel="next"', "/a?offset=2"],
    ["an escaped quote in a parameter", '</a?offset=1>; title="x\\", rel=next"; rel="prev", </b>; rel="next"', "/b"],
    ["only other relations", '</a?offset=0>; rel="prev", </a?offset=9>; rel="last"', null],
    ["a rel that merely contains next", '</a?offset=2>; rel="nextpage"', null],
    ["only the first rel counts", '</a?offset=2>; rel="prev"; rel="next"', null],
    ["no rel at all", "</a?offset=2>", null],
    ["an unclosed target", '</a?offset=2; rel="next"', null],
    ["an unclosed quoted value", '</a?offset=2>; rel="next', null],
    ["text before the first link", 'junk </a?offset=2>; rel="next"', null],
  ])("%s", (_case, header, expected) => {
    expect(nextLinkTarget(header)).toBe(expected);
  });
});

describe("sameServerPath", () => {
  it.each([
    ["a path", "/api/lots?offset=50", "http://127.0.0.1:4100/lots", "/api/lots?offset=50"],
    ["a full URL on the same server", "http://127.0.0.1:4100/api/bids?offset=9", "http://127.0.0.1:4100/", "/api/bids?offset=9"],
    ["the window's own scheme", "/api/lots?offset=50", "gavelry://localhost/lots", "/api/lots?offset=50"],
    ["a full URL in the window's scheme", "gavelry://localhost/api/lots?offset=5", "gavelry://localhost/", "/api/lots?offset=5"],
    ["another host in the window's scheme", "gavelry://elsewhere/api/lots", "gavelry://localhost/", null],
    ["another port", "http://127.0.0.1:9999/api/lots?offset=50", "http://127.0.0.1:4100/", null],
    ["another scheme", "https://127.0.0.1:4100/api/lots", "http://127.0.0.1:4100/", null],
    ["a host-relative URL elsewhere", "//evil.example/api/lots", "http://127.0.0.1:4100/", null],
    ["an unreadable target", "http://[nope/api", "http://127.0.0.1:4100/", null],
  ])("%s", (_case, target, base, expected) => {
    expect(sameServerPath(target, base)).toBe(expected);
  });
});
