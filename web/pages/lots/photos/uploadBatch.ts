import { MAX_LOT_PHOTOS } from "../../../data/store";

// The parts of adding photos that need no request: the room check before
// anything is sent and the progress of a batch.

/** Why `chosen` files cannot go to a lot holding `held` photos, or null when they fit. */
export function roomRefusal(chosen: number, held: number): string | null {
  const room = Math.max(0, MAX_LOT_PHOTOS - held);
  if (chosen <= room) return null;
  if (room === 0) return `This lot already has ${MAX_LOT_PHOTOS} photos, the most it can hold. Delete some to add others.`;
  return `This lot has room for ${room} more ${room === 1 ? "photo" : "photos"} (${MAX_LOT_PHOTOS} at most), and ${chosen} were chosen. Nothing was sent: choose fewer.`;
}

// Sending a file is most of the wait; the server's reading and scaling of
// the image takes the last tenth of its share, so the bar moves on only once
// the photo is in.
const SENDING_SHARE = 0.9;

/**
 * The percent of a batch done: each file weighs as much as its size, the
 * first `done` are answered and `sent` (0 to 1) of the next one has gone out.
 */
export function batchPercent(sizes: readonly number[], done: number, sent: number): number {
  // An empty file still takes a turn at the server.
  const weights = sizes.map((size) => Math.max(size, 1));
  const total = weights.reduce((sum, weight) => sum + weight, 0);
  if (total === 0) return 100;
  const finished = weights.slice(0, done).reduce((sum, weight) => sum + weight, 0);
  const current = done < weights.length ? weights[done] * SENDING_SHARE * Math.min(1, Math.max(0, sent)) : 0;
  return Math.floor(((finished + current) / total) * 100);
}
