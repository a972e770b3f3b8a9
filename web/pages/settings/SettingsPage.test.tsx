import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SettingsPage } from "./SettingsPage";

let fetchSpy: ReturnType<typeof vi.fn>;

beforeEach(() => {
  fetchSpy = vi.fn();
  vi.stubGlobal("fetch", fetchSpy);
});

afterEach(() => {
  vi.useRealTimers();
});

const switchFor = (name: string) => screen.getByRole("switch", { name });
const keyFields = () => [...document.querySelectorAll<HTMLInputElement>('input[type="password"]')].map((field) => field.id);

describe("SettingsPage", () => {
  it("starts from the defaults: alerts on, digest off, key fields for the enabled platforms but Other", () => {
    render(<SettingsPage />);
    expect(
      ["New Bid Alerts", "Lot Ending Soon", "Lot Sold", "Daily Email Digest"].map((name) => switchFor(name).getAttribute("aria-checked")),
    ).toEqual(["true", "true", "true", "false"]);
    expect(keyFields()).toEqual(["api-key-WHATNOT", "api-key-HIBID", "api-key-PELLORA"]);
    expect(screen.getByLabelText("API Key", { selector: "#api-key-HIBID" })).toHaveAttribute("placeholder", "Enter API key...");
    expect(switchFor("Proxibid")).toHaveClass("bg-bg-tertiary");
  });

  it("a notification switch flips its own flag only", async () => {
    const user = userEvent.setup();
    render(<SettingsPage />);
    await user.click(switchFor("Daily Email Digest"));
    await user.click(switchFor("Lot Sold"));
    expect(switchFor("Daily Email Digest")).toHaveAttribute("aria-checked", "true");
    expect(switchFor("Daily Email Digest")).toHaveClass("bg-nv-yellow");
    expect(switchFor("Lot Sold")).toHaveAttribute("aria-checked", "false");
    expect(switchFor("New Bid Alerts")).toHaveAttribute("aria-checked", "true");
    // The label does not react to presses.
    await user.click(screen.getByText("New Bid Alerts"));
    expect(switchFor("New Bid Alerts")).toHaveAttribute("aria-checked", "true");
  });

  it("keeps a typed key across disabling and enabling, and enabling Other shows no field", async () => {
    const user = userEvent.setup();
    const { unmount } = render(<SettingsPage />);
    await user.type(screen.getByLabelText("API Key", { selector: "#api-key-HIBID" }), "hb-secret");
    await user.click(switchFor("HiBid"));
    await vi.waitFor(() => expect(keyFields()).toEqual(["api-key-WHATNOT", "api-key-PELLORA"]));
    await user.click(switchFor("HiBid"));
    expect(screen.getByLabelText("API Key", { selector: "#api-key-HIBID" })).toHaveValue("hb-secret");
    expect(screen.getByLabelText("API Key", { selector: "#api-key-WHATNOT" })).toHaveValue("");

    await user.click(switchFor("Other"));
    expect(switchFor("Other")).toHaveAttribute("aria-checked", "true");
    expect(screen.getByText("Other").previousElementSibling).toHaveClass("bg-success");
    expect(keyFields()).not.toContain("api-key-OTHER");

    unmount();
    render(<SettingsPage />);
    expect(screen.getByLabelText("API Key", { selector: "#api-key-HIBID" })).toHaveValue("");
  });

  it("shows Saved for two seconds from the first press, changing no setting and sending nothing", () => {
    vi.useFakeTimers();
    const log = vi.spyOn(console, "log");
    render(<SettingsPage />);
    fireEvent.click(switchFor("Daily Email Digest"));
    const button = screen.getByRole("button", { name: "Save Changes" });

    fireEvent.click(button);
    expect(button).toHaveTextContent("Saved");
    expect(button).toHaveClass("bg-success", "hover:bg-success");
    expect(button).not.toHaveClass("bg-nv-yellow");

    act(() => vi.advanceTimersByTime(1500));
    fireEvent.click(button);
    expect(button).toHaveTextContent("Saved");
    // The first press's timer still ends the confirmation.
    act(() => vi.advanceTimersByTime(500));
    expect(button).toHaveTextContent("Save Changes");
    expect(button).toHaveClass("bg-nv-yellow");
    act(() => vi.advanceTimersByTime(2000));
    expect(button).toHaveTextContent("Save Changes");

    expect(switchFor("Daily Email Digest")).toHaveAttribute("aria-checked", "true");
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(log).not.toHaveBeenCalled();
  });

  it("the theme and data buttons do nothing", async () => {
    const user = userEvent.setup();
    const { container } = render(<SettingsPage />);
    // What the page shows, leaving out pointer effects (spotlight, hover scale).
    const state = () => ({
      text: container.textContent,
      switches: screen.getAllByRole("switch").map((toggle) => toggle.getAttribute("aria-checked")),
      fields: keyFields(),
    });
    const before = state();
    for (const name of ["Export", "View Docs", "Dark", "Light (Soon)"]) {
      await user.click(screen.getByRole("button", { name }));
    }
    expect(state()).toEqual(before);
    expect(screen.getByText("Backend API: http://localhost:3018")).toBeInTheDocument();
  });
});
