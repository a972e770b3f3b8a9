import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { PLATFORM_LABELS, PLATFORM_ORDER } from "../../domain";
import { CreateLotModal } from "./CreateLotModal";

function renderForm() {
  const onClose = vi.fn();
  const onSubmit = vi.fn();
  render(<CreateLotModal isOpen onClose={onClose} onSubmit={onSubmit} />);
  return { onClose, onSubmit };
}

describe("CreateLotModal", () => {
  it("binds each label to its control", () => {
    renderForm();
    expect(screen.getByLabelText("Title")).toHaveAttribute("placeholder", "Enter lot title...");
    expect(screen.getByLabelText("Title")).toBeRequired();
    expect(screen.getByLabelText("Description").tagName).toBe("TEXTAREA");
    expect(screen.getByLabelText("Platform")).toHaveValue("WHATNOT");
    expect(screen.getByLabelText("Starting Price")).toHaveAttribute("step", "0.01");
    expect(screen.getByLabelText("Starting Price")).toBeRequired();
    expect(screen.getByLabelText("Reserve Price")).not.toBeRequired();
    expect(screen.getByLabelText("Scheduled At")).toHaveAttribute("type", "datetime-local");
    const options = [...(screen.getByLabelText("Platform") as HTMLSelectElement).options];
    expect(options.map((option) => [option.value, option.text])).toEqual(
      PLATFORM_ORDER.map((platform) => [platform, PLATFORM_LABELS[platform]]),
    );
  });

  it("hands over the request built from what was typed, then closes", async () => {
    const { onClose, onSubmit } = renderForm();
    const user = userEvent.setup();
    await user.type(screen.getByLabelText("Title"), " Camera Lot ");
    await user.type(screen.getByLabelText("Description"), "Film bodies");
    await user.selectOptions(screen.getByLabelText("Platform"), "HIBID");
    await user.type(screen.getByLabelText("Starting Price"), "25.5");
    await user.type(screen.getByLabelText("Reserve Price"), "0");
    await user.click(screen.getByRole("button", { name: "Create Lot" }));

    expect(onSubmit).toHaveBeenCalledExactlyOnceWith({
      title: " Camera Lot ",
      description: "Film bodies",
      platform: "HIBID",
      startingPrice: 25.5,
      reservePrice: 0,
    });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSubmit.mock.invocationCallOrder[0]).toBeLessThan(onClose.mock.invocationCallOrder[0]);
  });

  it("Enter in a single-line field submits like the button", async () => {
    const { onSubmit } = renderForm();
    const user = userEvent.setup();
    await user.type(screen.getByLabelText("Starting Price"), "10");
    await user.type(screen.getByLabelText("Title"), "Quick{Enter}");
    expect(onSubmit).toHaveBeenCalledWith({ title: "Quick", description: "", platform: "WHATNOT", startingPrice: 10 });
  });

  it("holds no value to the store's field limits: the demo hands over what the store would refuse", async () => {
    const { onClose, onSubmit } = renderForm();
    const title = `${"😀".repeat(201)}\u0000`;
    fireEvent.change(screen.getByLabelText("Title"), { target: { value: title } });
    fireEvent.change(screen.getByLabelText("Description"), { target: { value: "\u0007" } });
    await userEvent.type(screen.getByLabelText("Starting Price"), "1000000000.01");
    await userEvent.click(screen.getByRole("button", { name: "Create Lot" }));

    expect(onSubmit).toHaveBeenCalledExactlyOnceWith({ title, description: "\u0007", platform: "WHATNOT", startingPrice: 1000000000.01 });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.getByLabelText("Title")).not.toHaveAttribute("aria-invalid");
  });

  it("Cancel closes without submitting", async () => {
    const { onClose, onSubmit } = renderForm();
    await userEvent.type(screen.getByLabelText("Title"), "Draft");
    await userEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSubmit).not.toHaveBeenCalled();
  });
});
