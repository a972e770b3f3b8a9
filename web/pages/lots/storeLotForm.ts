import type { Lot, LotStatus, StorePlatform } from "../../domain";
import type { LotChanges, StoreCreateLotRequest } from "../../data/store";
import { buildCreateLotRequest, readDecimal } from "./createLotForm";
import type { LotFormFields } from "./lotForm";

// The lot form as store mode fills it in and reads it: from a stored lot, and
// into a create request or an edit.

/** Once an auction has begun only its wording and item count may change. */
export function onlyBasicsEditable(status: LotStatus): boolean {
  return status === "LIVE" || status === "ENDED" || status === "SOLD" || status === "NO_SALE";
}

const pad = (value: number) => String(value).padStart(2, "0");

/** An ISO time as the date-time field shows it: local "YYYY-MM-DDTHH:MM"; empty when absent or unreadable. */
export function toLocalInput(iso: string | null | undefined): string {
  const time = iso ? new Date(iso) : null;
  if (time === null || Number.isNaN(time.getTime())) return "";
  return `${time.getFullYear()}-${pad(time.getMonth() + 1)}-${pad(time.getDate())}T${pad(time.getHours())}:${pad(time.getMinutes())}`;
}

/** A whole number as typed, or undefined when the text is none. */
export function readWhole(text: string): number | undefined {
  return /^\s*\d+\s*$/.test(text) ? Number.parseInt(text, 10) : undefined;
}

/** The form filled in from a lot, for editing it. */
export function fieldsFromLot(lot: Lot<StorePlatform>): LotFormFields<StorePlatform> {
  return {
    title: lot.title,
    description: lot.description ?? "",
    platform: lot.platform,
    startingPrice: String(lot.startingPrice ?? ""),
    reservePrice: lot.reservePrice == null ? "" : String(lot.reservePrice),
    scheduledAt: toLocalInput(lot.scheduledAt),
    itemCount: lot.itemCount == null ? "" : String(lot.itemCount),
  };
}

/** The create request with the item count when one is typed. */
export function buildStoreCreateRequest(fields: LotFormFields<StorePlatform>): StoreCreateLotRequest {
  const request: StoreCreateLotRequest = buildCreateLotRequest(fields);
  const itemCount = readWhole(fields.itemCount);
  if (itemCount !== undefined) request.itemCount = itemCount;
  return request;
}

/**
 * The edit of `lot` the form holds: only the fields whose value differs.
 * Emptied optional fields are cleared with null; an emptied or unreadable
 * item count is left alone.
 */
export function lotChanges(lot: Lot<StorePlatform>, fields: LotFormFields<StorePlatform>): LotChanges {
  const changes: LotChanges = {};
  if (fields.title !== lot.title) changes.title = fields.title;
  const description = fields.description === "" ? null : fields.description;
  if (description !== (lot.description || null)) changes.description = description;
  if (fields.platform !== lot.platform) changes.platform = fields.platform;
  const startingPrice = readDecimal(fields.startingPrice) ?? 0;
  if (startingPrice !== lot.startingPrice) changes.startingPrice = startingPrice;
  const reservePrice = fields.reservePrice === "" ? null : (readDecimal(fields.reservePrice) ?? null);
  if (reservePrice !== (lot.reservePrice ?? null)) changes.reservePrice = reservePrice;
  const scheduledAt = fields.scheduledAt === "" ? null : fields.scheduledAt;
  if (scheduledAt !== (toLocalInput(lot.scheduledAt) || null)) changes.scheduledAt = scheduledAt;
  const itemCount = readWhole(fields.itemCount);
  if (itemCount !== undefined && itemCount !== lot.itemCount) changes.itemCount = itemCount;
  return changes;
}
