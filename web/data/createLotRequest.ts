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

/** The request's shared keys in their fixed order, for a body that may add keys of its own after them. */
export function orderedCreateLotKeys<P extends string>(request: Omit<CreateLotRequest, "platform"> & { platform: P }) {
  return {
    title: request.title,
    description: request.description,
    platform: request.platform,
    startingPrice: request.startingPrice,
    reservePrice: request.reservePrice,
    scheduledAt: request.scheduledAt,
    itemCount: request.itemCount,
  };
}

/** The JSON text with the keys in their fixed order and absent keys left out. */
export function serializeCreateLotRequest(request: CreateLotRequest): string {
  // JSON.stringify drops the keys whose value is undefined.
  return JSON.stringify(orderedCreateLotKeys(request));
}
