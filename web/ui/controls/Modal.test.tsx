import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { fileUrisDrag, filesDrag } from "../../testing/dragFiles";
import { Modal } from "./Modal";

function renderModal(props: { title?: string; isOpen?: boolean } = {}) {
  const onClose = vi.fn();
  const view = render(
    <Modal isOpen={props.isOpen ?? true} onClose={onClose} title={props.title}>
      <p>Body text</p>
    </Modal>,
  );
  const panel = () => screen.getByText("Body text").parentElement!.parentElement!;
  const overlay = () => panel().parentElement!;
  return { ...view, onClose, panel, overlay };
}

describe("Modal", () => {
  it("a click on the overlay closes it; clicks in the panel do not", async () => {
    const { onClose, panel, overlay } = renderModal({ title: "Create Auction Lot" });
    await userEvent.click(screen.getByText("Body text"));
    await userEvent.click(panel());
    expect(onClose).not.toHaveBeenCalled();

    await userEvent.click(overlay());
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("a press that starts in the panel and ends over the overlay closes it", async () => {
    const { onClose, panel, overlay } = renderModal();
    const user = userEvent.setup();
    await user.pointer([
      { keys: "[MouseLeft>]", target: panel() },
      { keys: "[/MouseLeft]", target: overlay() },
    ]);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("with a title shows a level-2 heading and a close button that closes it", async () => {
    const { onClose } = renderModal({ title: "Create Auction Lot" });
    expect(screen.getByRole("heading", { level: 2, name: "Create Auction Lot" })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button"));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("without a title has no title bar and no close button", () => {
    renderModal();
    expect(screen.queryByRole("heading")).toBeNull();
    expect(screen.queryByRole("button")).toBeNull();
  });

  it("renders nothing while closed and goes away when isOpen turns false", async () => {
    const { rerender, onClose } = renderModal({ isOpen: false });
    expect(screen.queryByText("Body text")).toBeNull();

    rerender(
      <Modal isOpen onClose={onClose}>
        <p>Body text</p>
      </Modal>,
    );
    expect(screen.getByText("Body text")).toBeInTheDocument();

    rerender(
      <Modal isOpen={false} onClose={onClose}>
        <p>Body text</p>
      </Modal>,
    );
    await waitFor(() => expect(screen.queryByText("Body text")).toBeNull());
  });

  it("with onDropFiles takes dropped files, shows the highlight while they are over it, and leaves other drags alone", () => {
    const onDropFiles = vi.fn();
    render(
      <Modal isOpen onClose={() => {}} onDropFiles={onDropFiles} dropText="Drop photos to add them">
        <p>Body text</p>
      </Modal>,
    );
    const panel = screen.getByText("Body text").parentElement!.parentElement!;
    const files = [new File(["a"], "a.jpg", { type: "image/jpeg" })];
    const moveInPage = { dataTransfer: { types: ["application/x-gavelry-photo"], files: [] } };

    fireEvent.dragEnter(panel, moveInPage);
    expect(screen.queryByText("Drop photos to add them")).toBeNull();
    // Crossing into a child and back keeps the highlight until the drag leaves the panel.
    fireEvent.dragEnter(panel, filesDrag(files));
    fireEvent.dragEnter(screen.getByText("Body text"), filesDrag(files));
    fireEvent.dragLeave(panel, filesDrag(files));
    expect(screen.getByText("Drop photos to add them")).toBeInTheDocument();
    fireEvent.dragLeave(screen.getByText("Body text"), filesDrag(files));
    expect(screen.queryByText("Drop photos to add them")).toBeNull();

    expect(fireEvent.dragOver(panel, filesDrag(files))).toBe(false);
    expect(fireEvent.dragOver(panel, moveInPage)).toBe(true);
    fireEvent.drop(panel, moveInPage);
    expect(onDropFiles).not.toHaveBeenCalled();
    fireEvent.dragEnter(panel, filesDrag(files));
    fireEvent.drop(panel, filesDrag(files));
    expect(onDropFiles).toHaveBeenCalledExactlyOnceWith(files);
    expect(screen.queryByText("Drop photos to add them")).toBeNull();
  });

  it("over a scrolled dialog, the window's file input and the highlight cover the part in sight", () => {
    render(
      <Modal isOpen onClose={() => {}} onDropFiles={vi.fn()} dropText="Drop photos to add them">
        <p>Body text</p>
      </Modal>,
    );
    const panel = screen.getByText("Body text").parentElement!.parentElement!;
    // jsdom lays nothing out: the panel is given a scrolled box by hand.
    Object.defineProperties(panel, {
      scrollTop: { value: 900, configurable: true },
      clientHeight: { value: 600, configurable: true },
      scrollHeight: { value: 2400, configurable: true },
    });
    fireEvent.dragEnter(panel, fileUrisDrag(["file:///home/ann/crate.jpg"]));
    const input = panel.querySelector("input[type=file]") as HTMLInputElement;
    expect([input.style.top, input.style.height]).toEqual(["900px", "600px"]);
    const highlight = screen.getByText("Drop photos to add them").parentElement!;
    expect([highlight.style.top, highlight.style.height]).toEqual(["900px", "600px"]);
  });

  describe("keyboard", () => {
    // Buttons only: jsdom's selector engine lists the matches of a selector
    // list selector by selector (every input before any button), not in the
    // document's order as Chromium does; the browser suite covers real forms.

    /** A page with the button that opens a dialog; it closes on its own Close or Escape, unless busy. */
    function FormPage({ busy = false }: { busy?: boolean }) {
      const [open, setOpen] = useState(false);
      return (
        <main tabIndex={-1}>
          <button type="button" onClick={() => setOpen(true)}>
            Open
          </button>
          <button type="button">Behind</button>
          <Modal isOpen={open} onClose={() => !busy && setOpen(false)} title="Edit Auction Lot">
            <button type="button">Cancel</button>
            <button type="button">Save</button>
          </Modal>
        </main>
      );
    }

    async function openForm(busy?: boolean) {
      const user = userEvent.setup();
      render(<FormPage busy={busy} />);
      await user.click(screen.getByRole("button", { name: "Open" }));
      const dialog = screen.getByRole("dialog", { name: "Edit Auction Lot" });
      await waitFor(() => expect(dialog).toHaveFocus());
      return { user, dialog };
    }

    it("is a modal dialog named by its title, focused when it opens", async () => {
      const { dialog } = await openForm();
      expect(dialog).toHaveAttribute("aria-modal", "true");
    });

    it("Tab and Shift+Tab go round the dialog's controls and never reach the page behind", async () => {
      const { user } = await openForm();
      const close = screen.getByRole("button", { name: "Close" });
      const cancel = screen.getByRole("button", { name: "Cancel" });
      const save = screen.getByRole("button", { name: "Save" });
      const forward = [close, cancel, save, close, cancel];
      for (const expected of forward) {
        await user.tab();
        expect(expected).toHaveFocus();
      }
      for (const expected of [close, save, cancel, close, save]) {
        await user.tab({ shift: true });
        expect(expected).toHaveFocus();
      }
    });

    it("Escape closes it and focus goes back to the button that opened it", async () => {
      const { user } = await openForm();
      await user.tab();
      await user.keyboard("{Escape}");
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
      expect(screen.getByRole("button", { name: "Open" })).toHaveFocus();
    });

    it("closed by its Close button, it gives focus back too", async () => {
      const { user } = await openForm();
      await user.click(screen.getByRole("button", { name: "Close" }));
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
      expect(screen.getByRole("button", { name: "Open" })).toHaveFocus();
    });

    it("Escape leaves a dialog that its owner keeps open (busy) open and focused inside", async () => {
      const { user, dialog } = await openForm(true);
      await user.tab();
      await user.keyboard("{Escape}");
      expect(screen.getByRole("dialog")).toBe(dialog);
      expect(screen.getByRole("button", { name: "Close" })).toHaveFocus();
    });

    it("an Escape that a part of the dialog has taken (its default prevented) leaves the dialog open", async () => {
      function Page() {
        const [open, setOpen] = useState(true);
        const [part, setPart] = useState(true);
        return (
          <Modal isOpen={open} onClose={() => setOpen(false)} title="Brass Lamps">
            {part && (
              <button
                type="button"
                onKeyDown={(event) => {
                  if (event.key !== "Escape") return;
                  event.preventDefault();
                  setPart(false);
                }}
              >
                Enlarged photo
              </button>
            )}
          </Modal>
        );
      }
      const user = userEvent.setup();
      render(<Page />);
      const dialog = screen.getByRole("dialog", { name: "Brass Lamps" });
      await user.click(screen.getByRole("button", { name: "Enlarged photo" }));
      await user.keyboard("{Escape}");
      expect(screen.queryByRole("button", { name: "Enlarged photo" })).toBeNull();
      expect(screen.getByRole("dialog")).toBe(dialog);

      await user.click(screen.getByRole("heading", { name: "Brass Lamps" }));
      await user.keyboard("{Escape}");
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    });

    it("a dialog that follows another in the same render returns to the first one's opener", async () => {
      function Page() {
        const [step, setStep] = useState<"none" | "form" | "photos">("none");
        return (
          <main tabIndex={-1}>
            <button type="button" onClick={() => setStep("form")}>
              Create
            </button>
            <Modal isOpen={step === "form"} onClose={() => setStep("none")} title="Create Auction Lot">
              <button type="button" onClick={() => setStep("photos")}>
                Save
              </button>
            </Modal>
            <Modal isOpen={step === "photos"} onClose={() => setStep("none")} title="Add Photos">
              <p>Photos</p>
            </Modal>
          </main>
        );
      }
      const user = userEvent.setup();
      render(<Page />);
      await user.click(screen.getByRole("button", { name: "Create" }));
      await user.click(screen.getByRole("button", { name: "Save" }));
      await waitFor(() => expect(screen.getByRole("dialog", { name: "Add Photos" })).toHaveFocus());
      await user.keyboard("{Escape}");
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
      expect(screen.getByRole("button", { name: "Create" })).toHaveFocus();
    });

    it("when the element that opened it is gone, focus goes to the main area", async () => {
      function Page() {
        const [open, setOpen] = useState(false);
        return (
          <main tabIndex={-1}>
            {!open && (
              <button type="button" onClick={() => setOpen(true)}>
                Delete
              </button>
            )}
            <Modal isOpen={open} onClose={() => setOpen(false)} title="Delete Lot">
              <p>Sure?</p>
            </Modal>
          </main>
        );
      }
      const user = userEvent.setup();
      render(<Page />);
      await user.click(screen.getByRole("button", { name: "Delete" }));
      await waitFor(() => expect(screen.getByRole("dialog")).toHaveFocus());
      await user.keyboard("{Escape}");
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
      expect(screen.getByRole("main")).toHaveFocus();
    });
  });
});
