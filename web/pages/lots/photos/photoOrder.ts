import type { LotPhoto } from "../../../domain";

// Orders to send: the server takes a new order only as every id of the lot,
// each once, and answers with the list it keeps.

/** `ids` with the one at `from` taken out and put back at `to`; the others keep their order. */
export function moveTo<T>(ids: readonly T[], from: number, to: number): T[] {
  const moved = [...ids];
  const [taken] = moved.splice(from, 1);
  moved.splice(to, 0, taken);
  return moved;
}

export const idsOf = (photos: readonly LotPhoto[]): string[] => photos.map((photo) => String(photo.id));

/** `photo` in its place among `photos`, replacing any copy of it held before. */
export function withPhoto(photos: readonly LotPhoto[], photo: LotPhoto): LotPhoto[] {
  const others = photos.filter((held) => String(held.id) !== String(photo.id));
  return [...others, photo].sort((a, b) => a.position - b.position);
}

/** The thumbnail's size in pixels: the photo scaled to fit within `max` on its longer side, never enlarged. */
export function fitWithin(width: number, height: number, max: number): { width: number; height: number } {
  const scale = Math.min(1, max / Math.max(width, height, 1));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}
