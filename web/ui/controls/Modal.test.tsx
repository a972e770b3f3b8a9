import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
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
});
