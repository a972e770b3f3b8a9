import { fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { Lot } from "../../domain";
import { dropFiles, fileUrisDrag, filesDrag } from "../../testing/dragFiles";
import { LotCard } from "./LotCard";
import { buildSampleLots } from "./sampleLots";

// TZ is Asia/Kolkata (UTC+5:30) in the test run.
const [LIVE, SCHEDULED, SOLD, DRAFT] = buildSampleLots(new Date("2026-02-09T09:35:00.000Z"));

function renderCard(lot: Lot) {
  const onAction = vi.fn();
  const { container } = render(<LotCard lot={lot} onAction={onAction} />);
  const card = within(container);
  const hasBeam = () => container.querySelector('[class*="animate-border-beam"]') !== null;
  const figure = (label: string) => card.getByText(label).nextElementSibling?.textContent;
  const menuButton = () => container.querySelector("button:has(svg.lucide-ellipsis-vertical)") as HTMLElement;
  const menuTexts = () =>
    [...container.querySelectorAll("button")].filter((b) => b !== menuButton()).map((b) => b.textContent);
  return { container, card, onAction, hasBeam, figure, menuButton, menuTexts };
}

describe("LotCard", () => {
  it("shows a live lot with its beam, badge colours, figures and start time", async () => {
    const { card, hasBeam, figure, menuButton, menuTexts } = renderCard(LIVE);
    expect(hasBeam()).toBe(true);
    expect(card.getByText("Live")).toHaveClass("text-green-400", "bg-green-500/20");
    expect(card.getByText("Live")).not.toHaveClass("text-white");
    expect(card.getByText("Whatnot")).toHaveClass("text-purple-400");
    expect(card.getByRole("heading", { name: "Mixed Electronics Pallet - 50 Items" })).toBeInTheDocument();
    expect(card.getByText("AL-20260209-0001")).toBeInTheDocument();
    expect([figure("Starting"), figure("Current Bid"), figure("Bids")]).toEqual(["$100.00", "$285.00", "12"]);
    expect(card.getByText("50 items")).toBeInTheDocument();
    expect(card.getByText("Feb 9, 2026, 03:05 PM")).toBeInTheDocument();

    await userEvent.click(menuButton());
    expect(menuTexts()).toEqual([" View", " Edit", " End", " Delete"]);
  });

  it("shows a scheduled lot without beam, bid or reserve, starting a day later", async () => {
    const { card, hasBeam, figure, menuButton, menuTexts } = renderCard(SCHEDULED);
    expect(hasBeam()).toBe(false);
    expect(figure("Current Bid")).toBe("-");
    expect(card.getByText("Feb 10, 2026, 03:05 PM")).toBeInTheDocument();
    expect(card.queryByText(/800/)).toBeNull();

    await userEvent.click(menuButton());
    expect(menuTexts()).toEqual([" View", " Edit", " Start", " Delete"]);
  });

  it("shows a sold lot's winning bid and winner, with the zinc default for its platform", () => {
    const { card, container, figure } = renderCard(SOLD);
    expect(card.getByText("Pellora")).toHaveClass("text-zinc-400", "bg-zinc-500/20");
    expect([figure("Starting"), figure("Current Bid"), figure("Bids")]).toEqual(["$200.00", "$450.00", "8"]);
    expect(figure("Winning Bid")).toBe("$450.00");
    expect(card.getByText("Winner: GameDealsUSA")).toBeInTheDocument();
    expect(container.querySelector("svg.lucide-calendar")).toBeNull();
  });

  it.each([
    ["the draft sample", DRAFT],
    ["a lot with zero bid and zero winning bid", { ...SOLD, currentBid: 0, winningBid: 0, description: "" }],
  ])("%s shows no bid, no winning-bid block and no start time", (_case, lot) => {
    const { card, container, figure } = renderCard(lot);
    expect(figure("Current Bid")).toBe("-");
    expect(card.queryByText("Winning Bid")).toBeNull();
    expect(card.queryByText(/Winner/)).toBeNull();
    expect(container.querySelector("svg.lucide-calendar")).toBeNull();
    expect(container.querySelector(".line-clamp-2")?.textContent ?? "").toBe(lot.description ?? "");
  });

  it("reports a picked item with the lot and closes the menu; a click elsewhere or Escape outside it does not close it", async () => {
    const { card, onAction, menuButton } = renderCard(DRAFT);
    await userEvent.click(menuButton());
    await userEvent.click(card.getByText("Refurbished Laptop Lot"));
    await userEvent.keyboard("{Escape}");
    await userEvent.click(card.getByRole("menuitem", { name: "Edit" }));

    expect(onAction).toHaveBeenCalledTimes(1);
    expect(onAction).toHaveBeenCalledWith("edit", DRAFT);
    expect(card.queryByRole("menuitem", { name: "Edit" })).toBeNull();
  });

  it("the menu button closes an open menu", async () => {
    const { card, menuButton, onAction } = renderCard(LIVE);
    await userEvent.click(menuButton());
    expect(card.getByRole("menuitem", { name: "End" })).toBeInTheDocument();
    await userEvent.click(menuButton());
    expect(card.queryByRole("menuitem", { name: "End" })).toBeNull();
    expect(onAction).not.toHaveBeenCalled();
  });

  describe("with a store's photos", () => {
    const thumbUrl = (id: string) => `/api/photos/${id}/thumb`;
    const renderStoreCard = (lot: Lot) => {
      const onDrop = vi.fn();
      const view = render(<LotCard lot={lot} onAction={vi.fn()} photos={{ thumbUrl, onDrop }} />);
      return { ...view, onDrop };
    };

    it.each<[string, Partial<Lot>, string]>([
      ["one photo", { photoCount: 1, coverPhotoId: "31" }, "1 photo"],
      ["several", { photoCount: 12, coverPhotoId: "7" }, "12 photos"],
    ])("shows the cover's thumbnail, never the full image, with the count: %s", (_case, photos, count) => {
      const { container } = renderStoreCard({ ...DRAFT, ...photos });
      const cover = screen.getByRole("img", { name: `Cover of ${DRAFT.title}` });
      expect(cover).toHaveAttribute("src", `/api/photos/${photos.coverPhotoId}/thumb`);
      expect([cover.getAttribute("loading"), cover.getAttribute("decoding"), cover.getAttribute("width"), cover.getAttribute("height")]).toEqual([
        "lazy",
        "async",
        "480",
        "240",
      ]);
      expect(within(container).getByText(count)).toBeInTheDocument();
    });

    it("a lot without photos says that they may be dropped", () => {
      const { container } = renderStoreCard({ ...DRAFT, photoCount: 0 });
      expect(container.querySelector("img")).toBeNull();
      expect(within(container).getByText("No photos yet · drop images here")).toBeInTheDocument();
    });

    it("highlights while files are over it and hands dropped files on with the lot", () => {
      const { container, onDrop } = renderStoreCard({ ...DRAFT, photoCount: 0 });
      const body = container.querySelector(".group") as HTMLElement;
      const files = [new File(["x"], "a.jpg", { type: "image/jpeg" })];
      fireEvent.dragEnter(body, filesDrag(files));
      expect(within(container).getByText("Drop to add photos")).toBeInTheDocument();
      fireEvent.dragLeave(body, filesDrag(files));
      expect(within(container).queryByText("Drop to add photos")).toBeNull();

      dropFiles(body, files);
      expect(onDrop).toHaveBeenCalledExactlyOnceWith({ ...DRAFT, photoCount: 0 }, files);
      expect(within(container).queryByText("Drop to add photos")).toBeNull();
    });

    it("in the desktop window, lays a file input over itself for the drop and hands its files on", () => {
      const { container, onDrop } = renderStoreCard({ ...DRAFT, photoCount: 0 });
      const body = container.querySelector(".group") as HTMLElement;
      const input = container.querySelector("input[type=file]") as HTMLInputElement;
      const drag = fileUrisDrag(["file:///home/ann/crate.jpg"]);
      expect(input).toHaveClass("pointer-events-none");

      // The engine's own handling is what fills the input: nothing is prevented.
      expect(fireEvent.dragEnter(body, drag)).toBe(true);
      expect(within(container).getByText("Drop to add photos")).toBeInTheDocument();
      expect(input).not.toHaveClass("pointer-events-none");
      expect(fireEvent.dragOver(input, drag)).toBe(true);
      expect(fireEvent.drop(input, drag)).toBe(true);
      expect(onDrop).not.toHaveBeenCalled();
      expect(within(container).queryByText("Drop to add photos")).toBeNull();
      expect(container.querySelector("input[type=file]")).toBe(input);

      const files = [new File(["x"], "crate.jpg", { type: "image/jpeg" })];
      fireEvent.change(input, { target: { files } });
      expect(onDrop).toHaveBeenCalledExactlyOnceWith({ ...DRAFT, photoCount: 0 }, files);
      expect(input).toHaveClass("pointer-events-none");
    });

    it("the demo's card has no cover and takes no files", () => {
      const { container } = render(<LotCard lot={DRAFT} onAction={vi.fn()} />);
      const body = container.querySelector(".group") as HTMLElement;
      expect(container.querySelector("img")).toBeNull();
      expect(within(container).queryByText(/photo/i)).toBeNull();
      expect(container.querySelector("input")).toBeNull();
      expect(fireEvent.dragOver(body, filesDrag([new File(["x"], "a.jpg")]))).toBe(true);
    });
  });
});
