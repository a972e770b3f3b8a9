import type { Lot, LotPhoto } from "../../domain";
import { API_BASE } from "../apiBase";
import { FAILURE_TEXTS } from "../failureTexts";
import { arrayOf, isKey, isNumber, shaped } from "../shapes";
import { callStoreUpload, type SendProgress } from "./callStoreUpload";
import { callStore } from "./storeCall";
import type { StoreOutcome } from "./storeOutcome";

// A lot's photos. The server turns each upload into a display copy and a
// thumbnail; the lot's first photo is its cover.

export const MAX_LOT_PHOTOS = 24;
/** The largest file the server takes (40 MiB). */
export const MAX_PHOTO_BYTES = 40 * 1024 * 1024;
/** What the file chooser offers; HEIC and HEIF are what phones write. */
export const PHOTO_FILE_TYPES = "image/jpeg,image/png,image/webp,image/heic,image/heif";

const lotPhotosPath = (lotId: Lot["id"]) => `${API_BASE}/lots/${encodeURIComponent(String(lotId))}/photos`;

/** The display copy, at most 2048 px on its longer side. */
export const photoUrl = (photoId: LotPhoto["id"]) => `${API_BASE}/photos/${encodeURIComponent(String(photoId))}`;
/** The thumbnail, at most 480 px: the only size a list of lots loads. */
export const photoThumbUrl = (photoId: LotPhoto["id"]) => `${photoUrl(photoId)}/thumb`;

export const isLotPhoto = shaped<LotPhoto>({ id: isKey, position: isNumber, width: isNumber, height: isNumber, bytes: isNumber });
export const isLotPhotoList = arrayOf(isLotPhoto);

/** In position order, the cover first. */
export const listPhotos = (lotId: Lot["id"]): Promise<StoreOutcome<LotPhoto[]>> =>
  callStore({ url: lotPhotosPath(lotId), accepts: isLotPhotoList, failureText: FAILURE_TEXTS.photos, what: "load the photos" });

export interface AddedPhoto {
  photo: LotPhoto;
  /** False when that very file was on the lot already: nothing new was kept. */
  added: boolean;
}

export interface UploadOptions {
  onProgress?: (progress: SendProgress) => void;
  signal?: AbortSignal;
}

/** Sends the file's bytes as they are; the server reads the image and keeps its copies. */
export async function uploadPhoto(lotId: Lot["id"], file: File, { onProgress, signal }: UploadOptions = {}): Promise<StoreOutcome<AddedPhoto>> {
  const outcome = await callStoreUpload({
    url: lotPhotosPath(lotId),
    body: file,
    contentType: file.type || "application/octet-stream",
    accepts: isLotPhoto,
    failureText: FAILURE_TEXTS.uploadPhoto,
    what: `add ${file.name}`,
    onProgress,
    signal,
  });
  return outcome.ok ? { ok: true, value: { photo: outcome.value.value, added: outcome.value.status === 201 } } : outcome;
}

/** `order` names every photo of the lot once; the answer is the list in its new order. */
export const reorderPhotos = (lotId: Lot["id"], order: readonly LotPhoto["id"][]): Promise<StoreOutcome<LotPhoto[]>> =>
  callStore({
    url: lotPhotosPath(lotId),
    init: { method: "PATCH", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ order: order.map(String) }) },
    accepts: isLotPhotoList,
    failureText: FAILURE_TEXTS.reorderPhotos,
    what: "reorder the photos",
  });

export const deletePhoto = (photoId: LotPhoto["id"]): Promise<StoreOutcome<void>> =>
  callStore({ url: photoUrl(photoId), init: { method: "DELETE" }, failureText: FAILURE_TEXTS.deletePhoto, what: "delete the photo" });
