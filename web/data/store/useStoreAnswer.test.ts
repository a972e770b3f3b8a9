import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { StoreOutcome } from "./storeOutcome";
import { useStoreAnswer } from "./useStoreAnswer";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const ok = <T,>(value: T): StoreOutcome<T> => ({ ok: true, value });
const failed: StoreOutcome<never> = { ok: false, failure: { message: "Could not load: down. Nothing was changed.", errors: [] } };

/** A load whose answers the test releases by hand, in any order. */
function manualLoads<T>() {
  const pending: ((outcome: StoreOutcome<T>) => void)[] = [];
  const load = vi.fn(() => new Promise<StoreOutcome<T>>((resolve) => pending.push(resolve)));
  return { load, answer: (index: number, outcome: StoreOutcome<T>) => act(async () => pending[index](outcome)) };
}

describe("useStoreAnswer", () => {
  it("counts only the answer to the latest load, whatever order they arrive in", async () => {
    const { load, answer } = manualLoads<string>();
    const { result, rerender } = renderHook(({ key }) => useStoreAnswer(load, [key]), { initialProps: { key: "a" } });
    rerender({ key: "b" });
    expect(load).toHaveBeenCalledTimes(2);

    await answer(1, ok("for b"));
    await answer(0, ok("for a"));
    expect(result.current.value).toBe("for b");
    expect(result.current.loading).toBe(false);
  });

  it("keeps what it showed when a later load fails, and clears the failure once one succeeds", async () => {
    const { load, answer } = manualLoads<string>();
    const { result } = renderHook(() => useStoreAnswer(load, []));
    await answer(0, ok("first"));

    act(() => result.current.reload());
    await answer(1, failed);
    expect(result.current.value).toBe("first");
    expect(result.current.failure?.message).toBe("Could not load: down. Nothing was changed.");

    act(() => result.current.reload());
    await answer(2, ok("second"));
    await waitFor(() => expect(result.current.failure).toBeNull());
    expect(result.current.value).toBe("second");
  });

  it("stays loading with nothing held until the first answer, and a failure ends the loading", async () => {
    const { load, answer } = manualLoads<string>();
    const { result } = renderHook(() => useStoreAnswer(load, []));
    expect([result.current.loading, result.current.value]).toEqual([true, null]);
    await answer(0, failed);
    expect([result.current.loading, result.current.value]).toEqual([false, null]);
  });
});
