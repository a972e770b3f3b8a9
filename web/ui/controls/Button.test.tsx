import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { createRef } from "react";
import { describe, expect, it, vi } from "vitest";
import { Button } from "./Button";

describe("Button", () => {
  it("while loading shows the spinner before its label, is disabled and ignores clicks", async () => {
    const onClick = vi.fn();
    render(
      <Button loading onClick={onClick}>
        Save
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Save" });
    expect(button).toBeDisabled();
    const spinner = button.querySelector("svg.animate-spin");
    expect(spinner).not.toBeNull();
    expect(button.firstChild).toBe(spinner);
    expect(button).toHaveTextContent("Save");

    await userEvent.click(button);
    expect(onClick).not.toHaveBeenCalled();
  });

  it("when not loading has no spinner and takes clicks", async () => {
    const onClick = vi.fn();
    render(<Button onClick={onClick}>Save</Button>);
    const button = screen.getByRole("button", { name: "Save" });
    expect(button).toBeEnabled();
    expect(button.querySelector("svg")).toBeNull();
    await userEvent.click(button);
    expect(onClick).toHaveBeenCalledTimes(1);
  });

  it("forwards its ref to the button element and carries its display name", () => {
    const ref = createRef<HTMLButtonElement>();
    render(<Button ref={ref}>Go</Button>);
    expect(ref.current).toBe(screen.getByRole("button", { name: "Go" }));
    expect(Button.displayName).toBe("Button");
  });

  it("defaults to the primary variant at the md size, and a caller's background wins", () => {
    render(<Button className="bg-success hover:bg-success">Saved</Button>);
    const classes = screen.getByRole("button").classList;
    expect(classes).toContain("bg-success");
    expect(classes).not.toContain("bg-nv-yellow");
    expect(classes).toContain("text-black");
    expect(classes).toContain("px-5");
    expect(classes).toContain("text-sm");
  });
});
