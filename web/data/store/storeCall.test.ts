import { beforeEach, describe, expect, it, vi } from "vitest";
import { HTML_DOCUMENT, json, stubFetch, type Answer } from "../../testing/stubFetch";
import { NO_CONTENT, problem } from "../../testing/stubStore";
import { callStore, callStoreFile, callStoreListPage } from "./storeCall";
import type { StoreOutcome } from "./storeOutcome";
import { isLot, isLotList } from "../shapes";

let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

const LOT = { id: "1", lotId: "AL-20261215-0001", title: "Coins" };
const call = (accepts = true) =>
  callStore({ url: "/api/lots/1", accepts: accepts ? isLot : undefined, failureText: "Failed to fetch lot:", what: "load the lot" });

describe("callStore", () => {
  it.each<[string, Answer, boolean, StoreOutcome<unknown>]>([
    ["a 2xx answer of the right shape", json(LOT), true, { ok: true, value: LOT }],
    ["a 204 where no body is expected", NO_CONTENT, false, { ok: true, value: undefined }],
    [
      "a refusal with the backend's reasons",
      problem(422, "The lot has invalid fields.", [{ field: "title", message: "must not be blank" }]),
      true,
      {
        ok: false,
        failure: {
          message: "Could not load the lot: The lot has invalid fields. Nothing was changed.",
          status: 422,
          errors: [{ field: "title", message: "must not be blank" }],
        },
      },
    ],
    [
      "a full disk, with the id the server logged it under",
      {
        status: 507,
        body: JSON.stringify({ title: "Insufficient Storage", status: 507, detail: "The disk that holds the store is full.", errors: [], requestId: "7f3a9c01d2e4b5a6" }),
        contentType: "application/problem+json",
      },
      true,
      {
        ok: false,
        failure: {
          message: "Could not load the lot: The disk that holds the store is full. Nothing was changed.\nRequest id: 7f3a9c01d2e4b5a6",
          status: 507,
          errors: [],
        },
      },
    ],
    [
      "a failure without a problem body, its id from the header",
      { status: 503, body: "oops", headers: { "X-Request-Id": "00000000000000aa" } },
      true,
      { ok: false, failure: { message: "Could not load the lot: the server answered with status 503. Nothing was changed.\nRequest id: 00000000000000aa", status: 503, errors: [] } },
    ],
    [
      "a failure status without a problem body",
      { status: 500, body: "oops" },
      true,
      { ok: false, failure: { message: "Could not load the lot: the server answered with status 500. Nothing was changed.", status: 500, errors: [] } },
    ],
    [
      "a network failure",
      { networkError: new TypeError("Failed to fetch") },
      true,
      { ok: false, failure: { message: "Could not load the lot: the server could not be reached. Nothing was changed.", status: undefined, errors: [] } },
    ],
    [
      "a 2xx body that is not JSON",
      HTML_DOCUMENT,
      true,
      { ok: false, failure: { message: "Could not load the lot: the server's answer could not be read. Nothing was changed.", status: undefined, errors: [] } },
    ],
    [
      "a 2xx answer of the wrong shape",
      json({ a: 1 }),
      true,
      { ok: false, failure: { message: "Could not load the lot: the server's answer has the wrong shape. Nothing was changed.", status: undefined, errors: [] } },
    ],
  ])("%s", async (_case, answer, accepts, expected) => {
    stubFetch(answer);
    expect(await call(accepts)).toEqual(expected);
    if (expected.ok) expect(consoleError).not.toHaveBeenCalled();
    else expect(consoleError).toHaveBeenCalledExactlyOnceWith("Failed to fetch lot:", expect.any(Error));
  });
});

describe("callStoreListPage", () => {
  const listCall = () => callStoreListPage({ url: "/api/lots?", accepts: isLotList, failureText: "Failed to fetch lots:", what: "load the lots" });
  const withLink = (link: string): Answer => ({ status: 200, body: JSON.stringify([LOT]), headers: { Link: link } });

  it.each<[string, Answer, string | null]>([
    ["no Link header: the last page", json([LOT]), null],
    ["a next link on this server", withLink('</api/lots?offset=50>; rel="next"'), "/api/lots?offset=50"],
    ["a next link written out in full", withLink(`<${new URL("/api/lots?offset=50", document.baseURI).href}>; rel="next"`), "/api/lots?offset=50"],
    ["a next link to another server is not followed", withLink('<http://elsewhere.example/api/lots?offset=50>; rel="next"'), null],
    ["a Link without next", withLink('</api/lots?offset=0>; rel="prev"'), null],
  ])("%s", async (_case, answer, next) => {
    stubFetch(answer);
    expect(await listCall()).toEqual({ ok: true, value: { items: [LOT], next } });
  });

  it("a failed page is a failure like any call's", async () => {
    stubFetch(json({ a: 1 }));
    expect(await listCall()).toEqual({
      ok: false,
      failure: { message: "Could not load the lots: the server's answer has the wrong shape. Nothing was changed.", status: undefined, errors: [] },
    });
  });
});

describe("callStoreFile", () => {
  const fileCall = () => callStoreFile({ url: "/api/export/lots.csv", failureText: "Failed to export lots:", what: "export the lots" });

  it("gives the body as a blob with the suggested name's header", async () => {
    stubFetch({
      status: 200,
      body: "id,lotId\r\n1,AL-1\r\n",
      contentType: "text/csv; charset=utf-8",
      headers: { "Content-Disposition": 'attachment; filename="gavelry-lots-20261215.csv"' },
    });
    const outcome = await fileCall();
    if (!outcome.ok) throw new Error(outcome.failure.message);
    expect(await outcome.value.blob.text()).toBe("id,lotId\r\n1,AL-1\r\n");
    expect(outcome.value.disposition).toBe('attachment; filename="gavelry-lots-20261215.csv"');
  });

  it("a refusal is said and logged", async () => {
    stubFetch(problem(503, "The store is busy."));
    expect(await fileCall()).toEqual({
      ok: false,
      failure: { message: "Could not export the lots: The store is busy. Nothing was changed.", status: 503, errors: [] },
    });
    expect(consoleError).toHaveBeenCalledWith("Failed to export lots:", expect.any(Error));
  });
});
