import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { StoreAnswerView, type ShownAnswer, type StoreAnswerViewProps } from "./StoreAnswerView";

const answer = (changes: Partial<ShownAnswer<string[]>>): ShownAnswer<string[]> => ({
  value: null,
  loading: false,
  failure: null,
  reload: vi.fn(),
  ...changes,
});

function renderView(props: Partial<StoreAnswerViewProps<string[]>> & { answer: ShownAnswer<string[]> }) {
  return render(
    <StoreAnswerView loadingText="Loading things…" {...props}>
      {(things) => <p>page of {things.join(", ")}</p>}
    </StoreAnswerView>,
  );
}

const EMPTY = { when: (things: string[]) => things.length === 0, state: <p>nothing yet</p> };
const LOAD_FAILED = { message: "Could not load the things: down. Nothing was changed." };

describe("StoreAnswerView", () => {
  it.each<[string, Partial<ShownAnswer<string[]>>, string | null, boolean, string | null]>([
    // case, answer, notice, spinner, what stands in the page's place
    ["the first load under way", { loading: true }, null, true, null],
    ["the first load failed", { failure: LOAD_FAILED }, LOAD_FAILED.message, false, null],
    ["an answer", { value: ["a", "b"] }, null, false, "page of a, b"],
    ["an answer, then a failed reload keeps it", { value: ["a"], failure: LOAD_FAILED }, LOAD_FAILED.message, false, "page of a"],
    ["an empty answer", { value: [] }, null, false, "nothing yet"],
    ["a load under way over an answer shows the answer", { value: ["a"], loading: true }, null, false, "page of a"],
  ])("%s", (_case, state, notice, spinner, shown) => {
    renderView({ answer: answer(state), empty: EMPTY });
    if (notice === null) expect(screen.queryByRole("alert")).toBeNull();
    else expect(screen.getByRole("alert")).toHaveTextContent(notice);
    expect(screen.queryByRole("status")?.textContent ?? null).toBe(spinner ? "Loading things…" : null);
    const page = screen.queryByText(/^page of|^nothing yet$/);
    expect(page?.textContent ?? null).toBe(shown);
  });

  it("without an empty state an empty answer is the page's own to show", () => {
    renderView({ answer: answer({ value: [] }) });
    expect(screen.getByText("page of")).toBeInTheDocument();
  });

  it("Try again reloads after a failed load", async () => {
    const failed = answer({ failure: LOAD_FAILED });
    renderView({ answer: failed });
    await userEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(failed.reload).toHaveBeenCalledTimes(1);
  });

  it("a failed action takes the notice's place with Dismiss, over a failed load", async () => {
    const failed = answer({ value: ["a"], failure: LOAD_FAILED });
    const onDismissAction = vi.fn();
    renderView({ answer: failed, actionFailure: "Could not start the auction: no.", onDismissAction });
    expect(screen.getByRole("alert")).toHaveTextContent("Could not start the auction: no.");
    expect(screen.queryByRole("button", { name: "Try again" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(onDismissAction).toHaveBeenCalledTimes(1);
    expect(failed.reload).not.toHaveBeenCalled();
    expect(screen.getByText("page of a")).toBeInTheDocument();
  });
});
