import { beforeEach, describe, expect, it, vi } from "vitest";
import { json, type Answer } from "../../testing/stubFetch";
import { NO_CONTENT, problem, stubStore } from "../../testing/stubStore";
import { imageFile, stubUploads } from "../../testing/stubUploads";
import { storeLot } from "../../testing/storeRecords";
import { isLot } from "../shapes";
import { deletePhoto, isLotPhotoList, listPhotos, photoThumbUrl, photoUrl, reorderPhotos, uploadPhoto } from "./photos";

let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

const PHOTO = { id: "31", position: 1, width: 1600, height: 1200, bytes: 248311 };

describe("photo answers", () => {
  it.each<[string, unknown, boolean]>([
    ["photos in order", [PHOTO, { ...PHOTO, id: "32", position: 2 }], true],
    ["no photos", [], true],
    ["a numeric id", [{ ...PHOTO, id: 31 }], true],
    ["one photo, not a list", PHOTO, false],
    ["no position", [{ ...PHOTO, position: undefined }], false],
    ["a width as text", [{ ...PHOTO, width: "1600" }], false],
    ["no id", [{ ...PHOTO, id: undefined }], false],
  ])("%s: accepted %s", (_case, answer, accepted) => {
    expect(isLotPhotoList(answer)).toBe(accepted);
  });

  it.each<[string, unknown, boolean]>([
    ["a lot with photos", storeLot("1", { photoCount: 2, coverPhotoId: "31" }), true],
    ["a lot without photos", storeLot("1", { photoCount: 0 }), true],
    ["a demo lot, which says nothing of photos", storeLot("1"), true],
    ["a count as text", { ...storeLot("1"), photoCount: "2" }, false],
    ["a cover that is an object", { ...storeLot("1"), photoCount: 1, coverPhotoId: { id: "31" } }, false],
  ])("%s: accepted %s", (_case, lot, accepted) => {
    expect(isLot(lot)).toBe(accepted);
  });

  it.each([
    ["31", "/api/photos/31", "/api/photos/31/thumb"],
    ["a/b?c", "/api/photos/a%2Fb%3Fc", "/api/photos/a%2Fb%3Fc/thumb"],
  ])("photo %s is shown from %s and its thumbnail from %s", (id, display, thumb) => {
    expect([photoUrl(id), photoThumbUrl(id)]).toEqual([display, thumb]);
  });
});

describe("uploadPhoto", () => {
  it("sends the file's bytes with its type and reports each step of the sending", async () => {
    const { uploads } = stubUploads(() => json(PHOTO, 201), [0.25, 0.5, 1]);
    const file = imageFile("front.png", "image/png", 800);
    const progress = vi.fn();

    const outcome = await uploadPhoto("12", file, { onProgress: progress });

    expect(outcome).toEqual({ ok: true, value: { photo: PHOTO, added: true } });
    expect(uploads).toEqual([{ method: "POST", url: "/api/lots/12/photos", contentType: "image/png", body: new Uint8Array(await file.arrayBuffer()), name: "front.png" }]);
    expect(progress.mock.calls.map(([step]) => step)).toEqual([
      { loaded: 200, total: 800 },
      { loaded: 400, total: 800 },
      { loaded: 800, total: 800 },
    ]);
  });

  it("a file of no known type goes as plain bytes; the same file again is no new photo", async () => {
    const { uploads } = stubUploads(() => json(PHOTO, 200));
    const outcome = await uploadPhoto("12", imageFile("IMG_0001", ""));
    expect(uploads[0].contentType).toBe("application/octet-stream");
    expect(outcome).toEqual({ ok: true, value: { photo: PHOTO, added: false } });
  });

  it.each<[string, Answer, string, number | undefined]>([
    ["not an image", problem(415, "The file is not a JPEG, PNG, WebP or HEIC image."), "The file is not a JPEG, PNG, WebP or HEIC image", 415],
    ["a broken image", problem(422, "The image is truncated."), "The image is truncated", 422],
    ["too many pixels", problem(422, "The image has more than 100 megapixels."), "The image has more than 100 megapixels", 422],
    ["too large a file", problem(413, "The file is larger than 40 MiB."), "The file is larger than 40 MiB", 413],
    ["a full lot", problem(409, "The lot already has 24 photos."), "The lot already has 24 photos", 409],
    ["a lot that is gone", problem(404, "There is no lot 12."), "There is no lot 12", 404],
    ["a refusal with a title only", { status: 413, body: JSON.stringify({ title: "Payload Too Large" }), contentType: "application/problem+json" }, "Payload Too Large", 413],
    ["a refusal with no problem body", { status: 500, body: "" }, "the server answered with status 500", 500],
    ["a success of the wrong shape", json({ id: "31" }, 201), "the server's answer has the wrong shape", undefined],
    ["a success that is not JSON", { status: 201, body: "<html>" }, "the server's answer could not be read", undefined],
    ["no answer at all", { networkError: new TypeError("offline") }, "the server could not be reached", undefined],
  ])("%s is said with the file's name", async (_case, answer, reason, status) => {
    stubUploads(() => answer);
    const outcome = await uploadPhoto("12", imageFile("shelf.jpg"));
    expect(outcome).toEqual({
      ok: false,
      failure: { message: `Could not add shelf.jpg: ${reason}. Nothing was changed.`, status, errors: [] },
    });
    expect(consoleError).toHaveBeenCalledExactlyOnceWith("Failed to upload photo:", expect.anything());
  });

  it("a file that can no longer be read is said so, and nothing is sent", async () => {
    const { uploads } = stubUploads(() => json(PHOTO, 201));
    const gone = imageFile("gone.jpg");
    vi.spyOn(gone, "arrayBuffer").mockRejectedValue(new DOMException("The file was moved.", "NotReadableError"));
    const outcome = await uploadPhoto("12", gone);
    expect(outcome).toEqual({
      ok: false,
      failure: { message: "Could not add gone.jpg: the file could not be read. Nothing was changed.", status: undefined, errors: [] },
    });
    expect(uploads).toEqual([]);
  });

  it("names the request id the server logged a refusal under", async () => {
    stubUploads(() => ({ status: 507, body: "", headers: { "X-Request-Id": "00000000000000ab" } }));
    const outcome = await uploadPhoto("12", imageFile("shelf.jpg"));
    expect(!outcome.ok && outcome.failure.message).toBe(
      "Could not add shelf.jpg: the server answered with status 507. Nothing was changed.\nRequest id: 00000000000000ab",
    );
  });

  it("stops when aborted, before or during the sending, without a log line", async () => {
    let release: () => void = () => {};
    const { uploads } = stubUploads(() => new Promise((resolve) => (release = () => resolve(json(PHOTO, 201)))));
    const stopped = new AbortController();
    stopped.abort();
    expect((await uploadPhoto("12", imageFile("a.jpg"), { signal: stopped.signal })).ok).toBe(false);
    expect(uploads).toEqual([]);

    const stopping = new AbortController();
    const pending = uploadPhoto("12", imageFile("b.jpg"), { signal: stopping.signal });
    await vi.waitFor(() => expect(uploads).toHaveLength(1));
    stopping.abort();
    release();
    expect(await pending).toMatchObject({ ok: false, failure: { message: "Could not add b.jpg: the upload was stopped. Nothing was changed." } });
    expect(consoleError).not.toHaveBeenCalled();
  });
});

describe("photo calls", () => {
  it("lists a lot's photos", async () => {
    const { sent } = stubStore({ "GET /api/lots/12/photos": json([PHOTO]) });
    expect(await listPhotos("12")).toEqual({ ok: true, value: [PHOTO] });
    expect(sent()).toEqual([{ request: "GET /api/lots/12/photos", body: undefined }]);
  });

  it("sends the new order as ids in text and shows the server's order", async () => {
    const answer = [{ ...PHOTO, id: "33", position: 1 }, { ...PHOTO, id: "31", position: 2 }];
    const { sent } = stubStore({ "PATCH /api/lots/12/photos": json(answer) });
    expect(await reorderPhotos("12", ["33", 31 as unknown as string])).toEqual({ ok: true, value: answer });
    expect(sent()).toEqual([{ request: "PATCH /api/lots/12/photos", body: '{"order":["33","31"]}' }]);
  });

  it("a refused order is said", async () => {
    stubStore({ "PATCH /api/lots/12/photos": problem(422, "The order must name every photo of the lot once.") });
    expect(await reorderPhotos("12", ["31"])).toEqual({
      ok: false,
      failure: { message: "Could not reorder the photos: The order must name every photo of the lot once. Nothing was changed.", status: 422, errors: [] },
    });
  });

  it("deletes a photo by its own id", async () => {
    const { sent } = stubStore({ "DELETE /api/photos/31": NO_CONTENT });
    expect(await deletePhoto("31")).toEqual({ ok: true, value: undefined });
    expect(sent()[0].request).toBe("DELETE /api/photos/31");
  });
});
