import type { Platform } from "../../domain";
import { EMPTY_CREATE_LOT_FIELDS, type CreateLotFields } from "./createLotForm";

/** The lot form's fields: the create form's and the item count, which only store mode offers, all as typed. */
export interface LotFormFields<P extends string = Platform> extends CreateLotFields<P> {
  itemCount: string;
}

export const EMPTY_LOT_FORM_FIELDS: LotFormFields = { ...EMPTY_CREATE_LOT_FIELDS, itemCount: "" };
