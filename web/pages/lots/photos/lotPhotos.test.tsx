import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { LotPhoto, StoreLot } from "../../../domain";
import { dropFiles } from "../../../testing/dragFiles";
import { renderInStore } from "../../../testing/renderInStore";
import { json, type Answer } from "../../../testing/stubFetch";
import { NO_CONTENT, problem, stubStore, type Routes } from "../../../testing/stubStore";
import { imageFile, stubUploads, type SentUpload } from "../../../testing/stubUploads";
import { storeLot } from "../../../testing/storeRecords";
import { LotsPage } from "../LotsPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "log").mockImplementation(() => {});
});

const photo = (id: string, position: number): LotPhoto => ({ id, position, width: 1600, height: 1200, bytes: 1000 });
const photos = (...ids: string[]) => ids.map((id, index) => photo(id, index + 1));
const withPhotos = (lot: StoreLot, held: readonly LotPhoto[]): StoreLot => ({
  ...lot,
  photoCount: held.length,
  ...(held.length > 0 ? { coverPhotoId: held[0].id } : {}),
});

const LOT = storeLot("1", { title: "Brass lamps", status: "DRAFT" });
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

/** The lots page with one lot holding `held`; `routes` add to or replace the lot's own. */
async function renderPage(held: readonly LotPhoto[], routes: Routes = {}) {
  const store = stubStore({
    "GET /api/lots?": json([withPhotos(LOT, held)]),
    "GET /api/lots/1": json(withPhotos(LOT, held)),
    "GET /api/lots/1/bids": json([]),
    "GET /api/lots/1/photos": json(held),
    ...routes,
  });
  renderInStore(<LotsPage />);
  await settle();
  return store;
}

const card = () => screen.getAllByRole("heading", { level: 2, name: LOT.title }).find((heading) => heading.closest(".group"))!.closest(".group") as HTMLElement;
const dialog = () => screen.getByRole("dialog");
const tiles = () => within(dialog()).queryAllByRole("listitem").filter((item) => /^Photo \d+ of \d+$/.test(item.getAttribute("aria-label") ?? ""));
const tile = (number: number) => tiles()[number - 1];
const thumbIds = () => tiles().map((item) => item.querySelector("img")!.getAttribute("src")!.match(/photos\/(\w+)\/thumb$/)![1]);

async function openDetails() {
  await userEvent.click(card().querySelector("button:has(svg.lucide-ellipsis-vertical)") as HTMLElement);
  await userEvent.click(within(card()).getByRole("menuitem", { name: "View" }));
  await within(dialog()).findByRole("heading", { name: /^Photos \(/ });
  await settle();
}

describe("a lot's photos in its details", () => {
  it("shows the thumbnails in the server's order, the first marked as the cover, and a photo larger on request", async () => {
    await renderPage(photos("7", "3", "9"));
    await openDetails();

    expect(within(dialog()).getByRole("heading", { name: "Photos (3 of 24)" })).toBeInTheDocument();
    expect(thumbIds()).toEqual(["7", "3", "9"]);
    expect(within(tile(1)).getByText("Cover")).toBeInTheDocument();
    expect(tiles().filter((item) => within(item).queryByText("Cover"))).toHaveLength(1);
    expect(within(tile(1)).queryByRole("button", { name: "Make cover" })).toBeNull();
    const thumb = tile(2).querySelector("img")!;
    expect([thumb.getAttribute("loading"), thumb.getAttribute("decoding"), thumb.getAttribute("width"), thumb.getAttribute("height")]).toEqual(["lazy", "async", "480", "360"]);

    await userEvent.click(within(tile(2)).getByRole("button", { name: "View photo 2" }));
    const large = () => within(dialog()).getByRole("img", { name: /^Photo \d of 3$/ });
    expect(large()).toHaveAttribute("src", "/api/photos/3");
    await userEvent.click(within(dialog()).getByRole("button", { name: "Next photo" }));
    expect(large()).toHaveAttribute("src", "/api/photos/9");
    expect(within(dialog()).getByRole("button", { name: "Next photo" })).toBeDisabled();
    await userEvent.keyboard("{ArrowLeft}{ArrowLeft}");
    expect(large()).toHaveAttribute("src", "/api/photos/7");
    expect(within(dialog()).getByText("Photo 1 of 3 · Cover")).toBeInTheDocument();
    await userEvent.click(within(dialog()).getByRole("button", { name: "All photos" }));
    expect(thumbIds()).toEqual(["7", "3", "9"]);
  });

  it("Escape in the enlarged photo closes only the viewer, focus back on the thumbnail that opened it; a second Escape closes the details", async () => {
    await renderPage(photos("7", "3", "9"));
    await openDetails();
    const details = dialog();

    await userEvent.click(within(tile(2)).getByRole("button", { name: "View photo 2" }));
    await userEvent.keyboard("{ArrowRight}");
    expect(within(details).getByRole("img", { name: "Photo 3 of 3" })).toBeInTheDocument();
    await userEvent.keyboard("{Escape}");

    expect(screen.getByRole("dialog")).toBe(details);
    expect(within(details).queryByRole("img", { name: /^Photo \d of 3$/ })).toBeNull();
    expect(within(tile(2)).getByRole("button", { name: "View photo 2" })).toHaveFocus();

    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("All photos gives the focus back to the thumbnail that opened the viewer", async () => {
    await renderPage(photos("7", "3", "9"));
    await openDetails();

    await userEvent.click(within(tile(3)).getByRole("button", { name: "View photo 3" }));
    await userEvent.click(within(dialog()).getByRole("button", { name: "Previous photo" }));
    await userEvent.click(within(dialog()).getByRole("button", { name: "All photos" }));
    expect(within(tile(3)).getByRole("button", { name: "View photo 3" })).toHaveFocus();
  });

  it.each<[string, (held: LotPhoto[]) => Promise<void>, string[]]>([
    ["Make cover on the third", async () => userEvent.click(within(tile(3)).getByRole("button", { name: "Make cover" })), ["9", "7", "3"]],
    ["Move right on the first", async () => userEvent.click(within(tile(1)).getByRole("button", { name: "Move right" })), ["3", "7", "9"]],
    ["Move left on the third", async () => userEvent.click(within(tile(3)).getByRole("button", { name: "Move left" })), ["7", "9", "3"]],
    [
      "dragging the third onto the first",
      async () => {
        const data = new Map<string, string>();
        const dataTransfer = {
          get types() {
            return [...data.keys()];
          },
          setData: (type: string, value: string) => data.set(type, value),
          getData: (type: string) => data.get(type) ?? "",
          effectAllowed: "none",
          dropEffect: "none",
          files: [],
        };
        fireEvent.dragStart(tile(3), { dataTransfer });
        fireEvent.dragOver(tile(1), { dataTransfer });
        fireEvent.drop(tile(1), { dataTransfer });
        fireEvent.dragEnd(tile(3), { dataTransfer });
      },
      ["9", "7", "3"],
    ],
  ])("%s sends the whole new order, and the gallery and card follow the server's answer", async (_case, act, order) => {
    const held = photos("7", "3", "9");
    const answered = order.map((id, index) => photo(id, index + 1));
    const { sent } = await renderPage(held, {
      "PATCH /api/lots/1/photos": json(answered),
      "GET /api/lots/1": [json(withPhotos(LOT, held)), json(withPhotos(LOT, answered))],
    });
    await openDetails();
    await act(held);

    await waitFor(() => expect(thumbIds()).toEqual(order));
    expect(sent().find((call) => call.request === "PATCH /api/lots/1/photos")?.body).toBe(JSON.stringify({ order }));
    expect(within(tile(1)).getByText("Cover")).toBeInTheDocument();
    await waitFor(() => expect(card().querySelector("img")).toHaveAttribute("src", `/api/photos/${order[0]}/thumb`));
  });

  it("a refused order is said and the gallery keeps the order it had", async () => {
    await renderPage(photos("7", "3"), { "PATCH /api/lots/1/photos": problem(422, "The order must name every photo of the lot once.") });
    await openDetails();
    await userEvent.click(within(tile(2)).getByRole("button", { name: "Make cover" }));
    expect(await within(dialog()).findByRole("alert")).toHaveTextContent(
      "Could not reorder the photos: The order must name every photo of the lot once. Nothing was changed.",
    );
    expect(thumbIds()).toEqual(["7", "3"]);
  });

  it("Delete asks first: Cancel sends nothing, Delete removes the photo and the card's count follows", async () => {
    const held = photos("7", "3", "9");
    const after = photos("7", "9");
    const { sent } = await renderPage(held, {
      "DELETE /api/photos/3": NO_CONTENT,
      "GET /api/lots/1/photos": [json(held), json(after)],
      "GET /api/lots/1": [json(withPhotos(LOT, held)), json(withPhotos(LOT, after))],
    });
    expect(within(card()).getByText("3 photos")).toBeInTheDocument();
    await openDetails();

    await userEvent.click(within(tile(2)).getByRole("button", { name: "Delete" }));
    expect(within(tile(2)).getByText("Delete this photo?")).toBeInTheDocument();
    await userEvent.click(within(tile(2)).getByRole("button", { name: "Cancel" }));
    expect(within(tile(2)).queryByText("Delete this photo?")).toBeNull();
    expect(sent().filter((call) => call.request.startsWith("DELETE"))).toEqual([]);

    await userEvent.click(within(tile(2)).getByRole("button", { name: "Delete" }));
    await userEvent.click(within(tile(2)).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(thumbIds()).toEqual(["7", "9"]));
    expect(sent().filter((call) => call.request.startsWith("DELETE")).map((call) => call.request)).toEqual(["DELETE /api/photos/3"]);
    await waitFor(() => expect(within(card()).getByText("2 photos")).toBeInTheDocument());
  });
});

describe("adding photos", () => {
  /** Answers each upload by file name: a refusal for the named ones, a new photo for the others. */
  function answerUploads(refusals: Record<string, Answer>, hold?: Promise<void>) {
    let next = 50;
    return stubUploads(async (upload: SentUpload) => {
      if (hold) await hold;
      return refusals[upload.name] ?? json(photo(String(next++), next - 50), 201);
    });
  }

  it("sends the chosen files one after another with a progress bar; a refused file is named with the reason and the others are kept", async () => {
    let release: () => void = () => {};
    const hold = new Promise<void>((resolve) => (release = resolve));
    const { uploads } = answerUploads({ "notes.txt": problem(415, "The file is not a JPEG, PNG, WebP or HEIC image.") }, hold);
    const added = photos("50", "51");
    const { sent } = await renderPage([], { "GET /api/lots/1/photos": [json([]), json(added)], "GET /api/lots/1": [json(LOT), json(withPhotos(LOT, added))] });
    await openDetails();
    expect(within(card()).getByText(/No photos yet/)).toBeInTheDocument();

    const user = userEvent.setup({ applyAccept: false });
    const chosen = [imageFile("front.jpg"), imageFile("notes.txt", "text/plain"), imageFile("back.png", "image/png", 3000)];
    await user.upload(within(dialog()).getByLabelText("Photo files"), chosen);

    const bar = await within(dialog()).findByRole("progressbar", { name: "Adding photos" });
    await waitFor(() => expect(bar).toHaveAttribute("aria-valuenow", "18"));
    expect(within(dialog()).getByText("Processing front.jpg…")).toBeInTheDocument();
    expect(within(dialog()).getByRole("button", { name: "Add photos" })).toBeDisabled();
    await act(async () => release());

    await waitFor(() => expect(within(dialog()).queryByRole("progressbar")).toBeNull());
    expect(uploads.map((upload) => [upload.url, upload.name, upload.contentType])).toEqual([
      ["/api/lots/1/photos", "front.jpg", "image/jpeg"],
      ["/api/lots/1/photos", "notes.txt", "text/plain"],
      ["/api/lots/1/photos", "back.png", "image/png"],
    ]);
    const report = within(dialog()).getByRole("alert");
    expect(report).toHaveTextContent("One file was not added; the others were kept.");
    expect(within(report).getByRole("list", { name: "Files not added" })).toHaveTextContent(
      "Could not add notes.txt: The file is not a JPEG, PNG, WebP or HEIC image. Nothing was changed.",
    );
    await waitFor(() => expect(thumbIds()).toEqual(["50", "51"]));
    await waitFor(() => expect(within(card()).getByText("2 photos")).toBeInTheDocument());
    expect(card().querySelector("img")).toHaveAttribute("src", "/api/photos/50/thumb");
    expect(sent().filter((call) => call.request === "GET /api/lots/1")).toHaveLength(2);
  });

  it("a full lot stops the batch: the files after it are not sent", async () => {
    const { uploads } = answerUploads({ "b.jpg": problem(409, "The lot already has 24 photos.") });
    await renderPage(photos("1", "2"));
    await openDetails();
    await userEvent.upload(within(dialog()).getByLabelText("Photo files"), [imageFile("a.jpg"), imageFile("b.jpg"), imageFile("c.jpg")]);

    const report = await within(dialog()).findByRole("list", { name: "Files not added" });
    await waitFor(() => expect(within(report).getAllByRole("listitem")).toHaveLength(2));
    expect(within(report).getAllByRole("listitem").map((item) => item.textContent)).toEqual([
      "Could not add b.jpg: The lot already has 24 photos. Nothing was changed.",
      "Could not add c.jpg: the lot has no room for more photos. Nothing was changed.",
    ]);
    expect(uploads.map((upload) => upload.name)).toEqual(["a.jpg", "b.jpg"]);
  });

  it.each<[string, number, number, string]>([
    ["more files than the room left", 22, 3, "This lot has room for 2 more photos (24 at most), and 3 were chosen. Nothing was sent: choose fewer."],
    ["any file for a full lot", 24, 1, "This lot already has 24 photos, the most it can hold. Delete some to add others."],
  ])("%s: refused before anything is sent", async (_case, held, chosen, message) => {
    const { uploads } = answerUploads({});
    await renderPage(Array.from({ length: held }, (_, index) => photo(String(index + 100), index + 1)));
    await openDetails();
    const files = Array.from({ length: chosen }, (_, index) => imageFile(`p${index}.jpg`));
    await userEvent.upload(within(dialog()).getByLabelText("Photo files"), files);
    expect(await within(dialog()).findByRole("alert")).toHaveTextContent(message);
    await settle();
    expect(uploads).toEqual([]);
  });

  it("closing the dialog stops the batch; the card still shows what the server took", async () => {
    let release: () => void = () => {};
    const hold = new Promise<void>((resolve) => (release = resolve));
    const { uploads } = answerUploads({}, hold);
    const added = photos("50");
    await renderPage([], { "GET /api/lots/1": [json(LOT), json(withPhotos(LOT, added))] });
    await openDetails();
    await userEvent.upload(within(dialog()).getByLabelText("Photo files"), [imageFile("a.jpg"), imageFile("b.jpg")]);
    await within(dialog()).findByText("Processing a.jpg…");

    await userEvent.click(within(dialog()).getByRole("button", { name: "Close" }));
    await act(async () => release());
    await waitFor(() => expect(within(card()).getByText("1 photo")).toBeInTheDocument());
    expect(uploads.map((upload) => upload.name)).toEqual(["a.jpg"]);
  });

  it("files dropped onto a card open the lot's details and are added there", async () => {
    const { uploads } = answerUploads({});
    const added = photos("50");
    await renderPage([], { "GET /api/lots/1/photos": [json([]), json(added)], "GET /api/lots/1": [json(LOT), json(withPhotos(LOT, added))] });

    dropFiles(card(), [imageFile("crate.heic", "image/heic")]);

    expect(await screen.findByRole("dialog", { name: LOT.title })).toBeInTheDocument();
    await waitFor(() => expect(thumbIds()).toEqual(["50"]));
    expect(uploads.map((upload) => [upload.url, upload.name, upload.contentType])).toEqual([["/api/lots/1/photos", "crate.heic", "image/heic"]]);
    await waitFor(() => expect(within(card()).getByText("1 photo")).toBeInTheDocument());
  });

  it("files dropped onto the edit dialog are added at once, before any Save", async () => {
    const { uploads } = answerUploads({});
    const added = photos("50", "51");
    const { sent } = await renderPage([], { "GET /api/lots/1/photos": [json([]), json(added)], "GET /api/lots/1": json(withPhotos(LOT, added)) });
    await userEvent.click(card().querySelector("button:has(svg.lucide-ellipsis-vertical)") as HTMLElement);
    await userEvent.click(within(card()).getByRole("menuitem", { name: "Edit" }));
    await within(dialog()).findByText(/No photos yet/);

    dropFiles(dialog(), [imageFile("a.jpg"), imageFile("b.webp", "image/webp")]);

    await waitFor(() => expect(thumbIds()).toEqual(["50", "51"]));
    expect(uploads.map((upload) => upload.name)).toEqual(["a.jpg", "b.webp"]);
    expect(screen.getByRole("heading", { name: "Edit Auction Lot" })).toBeInTheDocument();
    expect(sent().filter((call) => call.request.startsWith("PATCH"))).toEqual([]);
    await waitFor(() => expect(within(card()).getByText("2 photos")).toBeInTheDocument());
  });
});
