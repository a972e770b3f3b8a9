import table from "./fieldLimits.json";

// Every field's bounds and the message the store gives when a value breaks
// them. The host's tests hold the table to its own rules, so a form that
// checks against it refuses exactly what the store would, beside the field
// and without a round trip.

export interface TextLimit {
  required: boolean;
  /** In Unicode code points, as the store counts them. */
  maxLength: number;
  message: string;
}

export interface NumberLimit {
  min: number;
  max: number;
  /** The most digits after the point; 0 for a whole number. */
  decimals: number;
  message: string;
}

export type TextField =
  | "title"
  | "description"
  | "bidderId"
  | "bidderName"
  | "winnerName"
  | "lotNumber"
  | "category"
  | "condition"
  | "shippingProfile"
  | "listingId"
  | "mappingName";
export type NumberField =
  | "itemCount"
  | "startingPrice"
  | "reservePrice"
  | "winningBid"
  | "amount"
  | "buyNowPrice"
  | "quantity"
  | "dispatchTimeMax"
  | "shippingCost";

export const FIELD_LIMITS: Readonly<Record<TextField, TextLimit> & Record<NumberField, NumberLimit>> = table;

export const BLANK_MESSAGE = "must not be blank";
export const CONTROL_MESSAGE = "must not hold control characters";

/** Each refused field's message, by the field's name in the store's API. */
export type FieldRefusals = Record<string, string>;

// C0 controls and DEL; a description may hold tab, line feed and carriage return.
const CONTROL = /[\u0000-\u001f\u007f]/;
const CONTROL_IN_PROSE = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/;

// The store trims ASCII blanks only: a no-break space is part of a title.
export const trimAscii = (text: string) => text.replace(/^[ \t\n\v\f\r]+|[ \t\n\v\f\r]+$/g, "");

const isNumberField = (field: TextField | NumberField): field is NumberField => "decimals" in FIELD_LIMITS[field];

/** Why the store would refuse `text` for a text field, or null when it would not. */
export function checkText(field: TextField, text: string): string | null {
  // The store keeps a line break of a description as one LF.
  return field === "description" ? checkProse(FIELD_LIMITS[field], text.replace(/\r\n?/g, "\n")) : checkLine(FIELD_LIMITS[field], text);
}

/** As `checkText`, for a one-line field of any limit; required values are stored trimmed. */
export function checkLine(limit: TextLimit, text: string): string | null {
  const value = limit.required ? trimAscii(text) : text;
  if (limit.required && value === "") return BLANK_MESSAGE;
  if (CONTROL.test(value)) return CONTROL_MESSAGE;
  return [...value].length > limit.maxLength ? limit.message : null;
}

function checkProse(limit: TextLimit, value: string): string | null {
  if (CONTROL_IN_PROSE.test(value)) return CONTROL_MESSAGE;
  return [...value].length > limit.maxLength ? limit.message : null;
}

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)(?:[eE]([+-]?\d+))?$/;

/** The digits after the point that `text` (a decimal numeral) needs, trailing zeros not counted. */
function decimalsOf(text: string): number {
  const [mantissa, exponent = "0"] = text.replace(/^[+-]/, "").split(/[eE]/);
  const [whole, fraction = ""] = mantissa.split(".");
  const significant = (whole + fraction).replace(/0+$/, "");
  const dropped = whole.length + fraction.length - significant.length;
  return Math.max(0, fraction.length - dropped - Number(exponent));
}

/**
 * Why the store would refuse `text` for a number field, or null when it
 * would not. A blank field is left alone: the form either sends no value or
 * its browser asks for one.
 */
export function checkNumber(field: NumberField, text: string): string | null {
  return checkAmount(FIELD_LIMITS[field], text);
}

/** As `checkNumber`, against any number limit. */
export function checkAmount(limit: NumberLimit, text: string): string | null {
  const value = text.trim();
  if (value === "") return null;
  if (!DECIMAL.test(value) || decimalsOf(value) > limit.decimals) return limit.message;
  const number = Number(value);
  return number >= limit.min && number <= limit.max ? null : limit.message;
}

/** Every field of `texts` the store would refuse, with its message. */
function checkAll(texts: Partial<Record<TextField | NumberField, string>>): FieldRefusals {
  const refusals: FieldRefusals = {};
  for (const [field, text] of Object.entries(texts) as [TextField | NumberField, string][]) {
    const message = isNumberField(field) ? checkNumber(field, text) : checkText(field, text);
    if (message !== null) refusals[field] = message;
  }
  return refusals;
}

const LOT_FIELDS = ["title", "description", "startingPrice", "reservePrice", "itemCount"] as const;
type LotField = (typeof LOT_FIELDS)[number];

/** The lot form's limited fields, as typed. */
export type LotFieldTexts = Readonly<Record<LotField, string>>;

/**
 * The lot form's refusals. Given `before`, only the fields whose text
 * differs are checked: an edit sends no other, and a stored value is the
 * store's own.
 */
export function checkLotFields(fields: LotFieldTexts, before?: LotFieldTexts): FieldRefusals {
  const texts: Partial<Record<LotField, string>> = {};
  for (const name of LOT_FIELDS) if (!before || fields[name] !== before[name]) texts[name] = fields[name];
  return checkAll(texts);
}

export function checkBidFields({ bidderId, bidderName, amount }: { bidderId: string; bidderName: string; amount: string }): FieldRefusals {
  return checkAll({ bidderId, bidderName, amount });
}

export function checkSaleFields({ winningBid, winnerName }: { winningBid: string; winnerName: string }): FieldRefusals {
  return checkAll({ winningBid, winnerName });
}
