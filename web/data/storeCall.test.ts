import { beforeEach, describe, expect, it, vi } from "vitest";
import { HTML_DOCUMENT, json, stubFetch, type Answer } from "../testing/stubFetch";
import { NO_CONTENT, problem } from "../testing/stubStore";
import { callStore, type StoreOutcome } from "./storeCall";
import { isLot } from "./shapes";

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
