import { beforeEach, describe, expect, it, vi } from "vitest";
import { json, stubFetch } from "../../testing/stubFetch";
import { askForStats, fetchBids, fetchLots, fetchStats } from "./requests";
import { WrongShapeError } from "../shapes";

let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("a 2xx answer of the wrong shape", () => {
  it.each<[string, () => Promise<unknown>, unknown, string]>([
    ["statistics as an empty object", fetchStats, {}, "Failed to fetch stats:"],
    ["a lot list as an object", () => fetchLots("ALL", "ALL"), { a: 1 }, "Failed to fetch lots:"],
    ["a lot list as null", () => fetchLots("LIVE", "ALL"), null, "Failed to fetch lots:"],
    ["a bid list as a number", fetchBids, 3, "Failed to fetch bids:"],
  ])("%s is logged with its failure text and not received", async (_case, send, body, failureText) => {
    stubFetch(json(body));
    expect(await send()).toEqual({ received: false });
    expect(consoleError).toHaveBeenCalledExactlyOnceWith(failureText, expect.any(WrongShapeError));
    expect(String(consoleError.mock.calls[0][1])).toMatch(/wrong shape/);
  });

  it("is held as it came by the page that only asks and never shows it", async () => {
    stubFetch(json({}));
    expect(await askForStats()).toEqual({ received: true, value: {} });
    expect(consoleError).not.toHaveBeenCalled();
  });
});
