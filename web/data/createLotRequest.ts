import type { Platform } from "../domain";

/** The body of the create request, as the create-lot form builds it. */
export interface CreateLotRequest {
  title: string;
  description: string;
  platform: Platform;
  startingPrice: number;
  /** Present only when the reserve field is filled. */
  reservePrice?: number;
  /** The date-time field's own value, local YYYY-MM-DDTHH:MM; present only when filled. */
  scheduledAt?: string;
  /** Only store mode asks for it; the backend otherwise counts one item. */
  itemCount?: number;
}

/** The JSON text with the keys in their fixed order and absent keys left out. */
export function serializeCreateLotRequest(request: CreateLotRequest): string {
  const ordered: CreateLotRequest = {
    title: request.title,
    description: request.description,
    platform: request.platform,
    startingPrice: request.startingPrice,
    reservePrice: request.reservePrice,
    scheduledAt: request.scheduledAt,
    itemCount: request.itemCount,
  };
  // JSON.stringify drops the keys whose value is undefined.
  return JSON.stringify(ordered);
}
