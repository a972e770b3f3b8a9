import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { LotCard } from "./LotCard";
import { buildSampleLots } from "./sampleLots";

// The live sample lot: its menu holds View, Edit, End and Delete.
const [LIVE] = buildSampleLots(new Date("2026-02-09T09:35:00.000Z"));
const ITEMS = ["View", "Edit", "End", "Delete"];

function renderMenu() {
  const onAction = vi.fn();
  const user = userEvent.setup();
  render(<LotCard lot={LIVE} onAction={onAction} />);
  const button = screen.getByRole("button", { name: `Actions for ${LIVE.title}` });
  const item = (name: string) => screen.getByRole("menuitem", { name });
  const waitClosed = () => waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
  return { onAction, user, button, item, waitClosed };
}

describe("the card's action menu", () => {
  it("is a menu button: a click opens the menu of items named by it and keeps focus on the button", async () => {
    const { user, button } = renderMenu();
    expect(button).toHaveAttribute("aria-haspopup", "menu");
    expect(button).toHaveAttribute("aria-expanded", "false");
    expect(screen.queryByRole("menu")).toBeNull();

    await user.click(button);
    const menu = screen.getByRole("menu", { name: `Actions for ${LIVE.title}` });
    expect(button).toHaveAttribute("aria-expanded", "true");
    expect(button).toHaveAttribute("aria-controls", menu.id);
    expect(screen.getAllByRole("menuitem").map((item) => item.textContent?.trim())).toEqual(ITEMS);
    expect(screen.getAllByRole("menuitem").every((item) => item.tabIndex === -1)).toBe(true);
    expect(button).toHaveFocus();

    await user.click(button);
    expect(button).toHaveAttribute("aria-expanded", "false");
  });

  it.each([
    ["Enter", "{Enter}", "View"],
    ["Space", " ", "View"],
    ["Down", "{ArrowDown}", "View"],
    ["Up", "{ArrowUp}", "Delete"],
  ])("%s on the button opens the menu on %s", async (_, keys, first) => {
    const { user, button, item } = renderMenu();
    button.focus();
    await user.keyboard(keys);
    await waitFor(() => expect(item(first)).toHaveFocus());
  });

  it("the arrows go round the items, Home and End to the ends", async () => {
    const { user, button, item } = renderMenu();
    button.focus();
    await user.keyboard("{Enter}");
    await waitFor(() => expect(item("View")).toHaveFocus());
    for (const [key, expected] of [
      ["{ArrowDown}", "Edit"],
      ["{ArrowDown}", "End"],
      ["{ArrowDown}", "Delete"],
      ["{ArrowDown}", "View"],
      ["{ArrowUp}", "Delete"],
      ["{ArrowUp}", "End"],
      ["{Home}", "View"],
      ["{End}", "Delete"],
    ]) {
      await user.keyboard(key);
      expect(item(expected)).toHaveFocus();
    }
  });

  it("Escape closes the menu and returns focus to the button, picking nothing", async () => {
    const { user, button, onAction, waitClosed } = renderMenu();
    button.focus();
    await user.keyboard("{ArrowDown}{ArrowDown}{Escape}");
    await waitClosed();
    expect(button).toHaveFocus();
    expect(button).toHaveAttribute("aria-expanded", "false");
    expect(onAction).not.toHaveBeenCalled();
  });

  it.each([
    ["Enter", "{Enter}"],
    ["Space", " "],
  ])("%s picks the focused item, closes the menu and leaves focus on the button", async (_, key) => {
    const { user, button, item, onAction, waitClosed } = renderMenu();
    button.focus();
    await user.keyboard("{Enter}");
    await waitFor(() => expect(item("View")).toHaveFocus());
    await user.keyboard(`{ArrowDown}{ArrowDown}${key}`);
    expect(onAction).toHaveBeenCalledExactlyOnceWith("end", LIVE);
    await waitClosed();
    expect(button).toHaveFocus();
  });

  it("Tab closes the menu and moves on", async () => {
    const { user, button, item, onAction, waitClosed } = renderMenu();
    button.focus();
    await user.keyboard("{Enter}");
    await waitFor(() => expect(item("View")).toHaveFocus());
    await user.tab();
    await waitClosed();
    expect(button).toHaveAttribute("aria-expanded", "false");
    expect(onAction).not.toHaveBeenCalled();
  });
});
