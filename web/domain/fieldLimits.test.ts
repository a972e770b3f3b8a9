import { describe, expect, it } from "vitest";
import {
  BLANK_MESSAGE,
  CONTROL_MESSAGE,
  FIELD_LIMITS,
  checkBidFields,
  checkLotFields,
  checkNumber,
  checkSaleFields,
  checkText,
  type NumberField,
  type TextField,
} from "./fieldLimits";

const EMOJI = "😀"; // one code point, two UTF-16 units

describe("checkText", () => {
  it.each<[string, TextField, string, string | null]>([
    ["a plain title", "title", "Coins", null],
    ["a title of 200 emoji", "title", EMOJI.repeat(200), null],
    ["a title of 201 emoji", "title", EMOJI.repeat(201), FIELD_LIMITS.title.message],
    ["a title of 200 letters padded with spaces", "title", `  ${"a".repeat(200)}\t `, null],
    ["a title of 201 letters", "title", "a".repeat(201), FIELD_LIMITS.title.message],
    ["an empty title", "title", "", BLANK_MESSAGE],
    ["a blank title", "title", " \t ", BLANK_MESSAGE],
    ["a title of a no-break space, which the store keeps", "title", "\u00a0", null],
    ["a bidder name of 200 letters and a space, counted untrimmed", "bidderName", `${"n".repeat(200)} `, FIELD_LIMITS.bidderName.message],
    ["a title with U+0000", "title", "Co\u0000ins", CONTROL_MESSAGE],
    ["a title with U+001F", "title", "Coins\u001f", CONTROL_MESSAGE],
    ["a title with DEL", "title", "Co\u007fins", CONTROL_MESSAGE],
    ["a title with a tab inside", "title", "Old\tcoins", CONTROL_MESSAGE],
    ["a title with U+0080, past the C0 range", "title", "Co\u0080ins", null],
    ["an empty description", "description", "", null],
    ["a description with tab and line feed", "description", "Line\tone\nLine two\n", null],
    ["a description with carriage returns", "description", "One\r\nTwo\rThree", null],
    ["a description with U+0001", "description", "One\u0001", CONTROL_MESSAGE],
    ["a description with U+000B", "description", "One\u000btwo", CONTROL_MESSAGE],
    ["a description with DEL", "description", "One\u007f", CONTROL_MESSAGE],
    ["a description of 5000 emoji", "description", EMOJI.repeat(5000), null],
    ["a description of 5001 letters", "description", "a".repeat(5001), FIELD_LIMITS.description.message],
    ["5000 code points once CR LF is one line break", "description", `${"a".repeat(4998)}\r\n`, null],
    ["a bidder id", "bidderId", " buyer123 ", null],
    ["a blank bidder id", "bidderId", "   ", BLANK_MESSAGE],
    ["a bidder id of 101 letters", "bidderId", "b".repeat(101), FIELD_LIMITS.bidderId.message],
    ["a bidder id with an escape", "bidderId", "buyer\u001b[1m", CONTROL_MESSAGE],
    ["no bidder name", "bidderName", "", null],
    ["a bidder name of 201 letters", "bidderName", "n".repeat(201), FIELD_LIMITS.bidderName.message],
    ["a winner name with U+0007", "winnerName", "Ann\u0007", CONTROL_MESSAGE],
    ["a winner name of 200 emoji", "winnerName", EMOJI.repeat(200), null],
  ])("%s", (_case, field, text, expected) => {
    expect(checkText(field, text)).toBe(expected);
  });
});

describe("checkNumber", () => {
  it.each<[NumberField, string, boolean]>([
    ["itemCount", "1", true],
    ["itemCount", "100000", true],
    ["itemCount", "100001", false],
    ["itemCount", "1000000", false],
    ["itemCount", "0", false],
    ["itemCount", "-3", false],
    ["itemCount", "2.5", false],
    ["itemCount", "2.0", true],
    ["itemCount", "1e5", true],
    ["itemCount", "1e6", false],
    ["itemCount", "", true],
    ["startingPrice", "0", true],
    ["startingPrice", "12.34", true],
    ["startingPrice", "12.340", true],
    ["startingPrice", "12.345", false],
    ["startingPrice", "1000000000", true],
    ["startingPrice", "1000000000.00", true],
    ["startingPrice", "1000000000.01", false],
    ["startingPrice", "-0.01", false],
    ["startingPrice", "1e-400", false],
    ["startingPrice", "1e400", false],
    ["startingPrice", "abc", false],
    ["reservePrice", "999999999.99", true],
    ["reservePrice", "1000000001", false],
    ["winningBid", "0", true],
    ["winningBid", "0.001", false],
    ["amount", "0", false],
    ["amount", "0.01", true],
    ["amount", "1000000000", true],
    ["amount", "1000000000.01", false],
  ])("%s %j accepted: %s", (field, text, accepted) => {
    expect(checkNumber(field, text)).toBe(accepted ? null : FIELD_LIMITS[field].message);
  });
});

describe("the forms' checks", () => {
  const LOT = { title: "Coins", description: "", startingPrice: "10", reservePrice: "", itemCount: "" };

  it.each<[string, Partial<typeof LOT>, Record<string, string>]>([
    ["a plain lot", {}, {}],
    ["every field refused at once", { title: " ", description: "\u0000", startingPrice: "1.001", reservePrice: "-1", itemCount: "0" }, {
      title: BLANK_MESSAGE,
      description: CONTROL_MESSAGE,
      startingPrice: FIELD_LIMITS.startingPrice.message,
      reservePrice: FIELD_LIMITS.reservePrice.message,
      itemCount: FIELD_LIMITS.itemCount.message,
    }],
    ["100,001 items", { itemCount: "100001" }, { itemCount: FIELD_LIMITS.itemCount.message }],
  ])("lot: %s", (_case, typed, expected) => {
    expect(checkLotFields({ ...LOT, ...typed })).toEqual(expected);
  });

  it("an edit checks only what changed, so a stored value is left to the store", () => {
    const stored = { ...LOT, title: "a".repeat(250), itemCount: "3" };
    expect(checkLotFields(stored, stored)).toEqual({});
    expect(checkLotFields({ ...stored, itemCount: "200000" }, stored)).toEqual({ itemCount: FIELD_LIMITS.itemCount.message });
    expect(checkLotFields({ ...stored, title: "b".repeat(201) }, stored)).toEqual({ title: FIELD_LIMITS.title.message });
  });

  it.each<[string, { bidderId: string; bidderName: string; amount: string }, Record<string, string>]>([
    ["a plain bid", { bidderId: "b1", bidderName: "", amount: "30" }, {}],
    ["a blank bidder and no amount above zero", { bidderId: " ", bidderName: "Ann\u0000", amount: "0" }, {
      bidderId: BLANK_MESSAGE,
      bidderName: CONTROL_MESSAGE,
      amount: FIELD_LIMITS.amount.message,
    }],
  ])("bid: %s", (_case, fields, expected) => {
    expect(checkBidFields(fields)).toEqual(expected);
  });

  it.each<[string, { winningBid: string; winnerName: string }, Record<string, string>]>([
    ["the current bid and no name", { winningBid: "", winnerName: "" }, {}],
    ["a price over the limit and a long name", { winningBid: "1000000000.01", winnerName: "w".repeat(201) }, {
      winningBid: FIELD_LIMITS.winningBid.message,
      winnerName: FIELD_LIMITS.winnerName.message,
    }],
  ])("sale: %s", (_case, fields, expected) => {
    expect(checkSaleFields(fields)).toEqual(expected);
  });
});
