import type { Platform } from "../../domain";
import type { CreateLotRequest } from "../../data";

/** The create form's fields, each held as the text its control gives; `P` is the platforms of the mode. */
export interface CreateLotFields<P extends string = Platform> {
  title: string;
  description: string;
  platform: P;
  startingPrice: string;
  reservePrice: string;
  /** The date-time field's value, local YYYY-MM-DDTHH:MM, or empty. */
  scheduledAt: string;
}

export const EMPTY_CREATE_LOT_FIELDS: CreateLotFields = {
  title: "",
  description: "",
  platform: "WHATNOT",
  startingPrice: "",
  reservePrice: "",
  scheduledAt: "",
};

/** The create request with the mode's platforms: the demo's is a CreateLotRequest. */
export type LotRequest<P extends string> = Omit<CreateLotRequest, "platform"> & { platform: P };

export function readDecimal(text: string): number | undefined {
  const value = Number.parseFloat(text);
  return Number.isNaN(value) ? undefined : value;
}

/**
 * The request for the backend. Texts go as typed (untrimmed); an unreadable
 * starting price goes as 0; empty optional fields leave their keys out.
 */
export function buildCreateLotRequest<P extends string>(fields: CreateLotFields<P>): LotRequest<P> {
  const request: LotRequest<P> = {
    title: fields.title,
    description: fields.description,
    platform: fields.platform,
    startingPrice: readDecimal(fields.startingPrice) ?? 0,
  };
  // A reserve that does not read as a number is left out rather than sent as null.
  const reservePrice = fields.reservePrice === "" ? undefined : readDecimal(fields.reservePrice);
  if (reservePrice !== undefined) request.reservePrice = reservePrice;
  if (fields.scheduledAt !== "") request.scheduledAt = fields.scheduledAt;
  return request;
}
