// GET /api/platforms as the host answers it, cut to a few values of each
// list: what the forms and the export review are tested against.

const field = (name: string, label: string, changes: object = {}) => ({
  name,
  label,
  required: false,
  hint: null,
  choices: [] as { value: string; label: string }[],
  choicesOnly: false,
  maxLength: null,
  ...changes,
});
const choices = (...values: string[]) => values.map((value) => ({ value, label: value }));

export const PLATFORM_CATALOG = {
  platforms: [
    {
      platform: "WHATNOT",
      name: "Whatnot",
      path: "whatnot",
      limits: { title: 80, description: null, photos: 8, needsPhotos: false, carriesReserve: false },
      numbering: "LOT_ID",
      fields: [
        field("category", "Category", {
          required: true,
          hint: "Whatnot's category and sub-category",
          choices: choices("Coins & Money > Coins & Bullion", "Trading Card Games > Pokémon Cards", "Watches"),
          choicesOnly: true,
        }),
        field("condition", "Condition", { choices: choices("Brand New", "Like New", "Good"), choicesOnly: true }),
        field("shippingProfile", "Shipping profile", { choices: choices("0-1 oz", "1-3 oz") }),
        field("lotNumber", "SKU"),
      ],
      settings: [
        field("shippingProfile", "Shipping profile", { choices: choices("0-1 oz", "1-3 oz") }),
        field("hazmat", "Hazmat", { required: true, choices: choices("Not Hazmat", "Hazmat - Standard", "Hazmat - Lithium Battery"), choicesOnly: true }),
      ],
      fileNotice: null,
      uploadSteps: "On Whatnot, open Seller Hub, then Inventory, and choose \"Import CSV\".",
    },
    {
      platform: "EBAY",
      name: "eBay",
      path: "ebay",
      limits: { title: 80, description: null, photos: 24, needsPhotos: true, carriesReserve: false },
      numbering: "LOT_ID",
      fields: [
        field("category", "Category", { required: true, hint: "The numeric id of an eBay leaf category" }),
        field("condition", "Condition", {
          required: true,
          choices: [
            { value: "1000", label: "1000 New" },
            { value: "3000", label: "3000 Used" },
          ],
          choicesOnly: true,
        }),
        field("lotNumber", "Custom label", { maxLength: 50 }),
      ],
      settings: [
        field("duration", "Auction duration", { required: true, choices: choices("Days_1", "Days_3", "Days_5", "Days_7", "Days_10"), choicesOnly: true }),
        field("returnsWithin", "Returns within", { required: true, choices: choices("Days_14", "Days_30", "Days_60"), choicesOnly: true }),
        field("returnShippingPaidBy", "Return shipping paid by", { required: true, choices: choices("Buyer", "Seller"), choicesOnly: true }),
      ],
      fileNotice: null,
      uploadSteps: "On eBay, open Seller Hub, then Reports, then Uploads, and upload the file.",
    },
    {
      platform: "HIBID",
      name: "HiBid",
      path: "hibid",
      limits: { title: 50, description: null, photos: null, needsPhotos: false, carriesReserve: true },
      numbering: "DIGITS",
      fields: [field("category", "Category"), field("condition", "Condition"), field("lotNumber", "Lot number")],
      settings: [],
      fileNotice: "HiBid publishes no file layout.",
      uploadSteps: "Import the CSV into your clerking software's catalog.",
    },
    {
      platform: "PROXIBID",
      name: "Proxibid",
      path: "proxibid",
      limits: { title: 100, description: 5000, photos: 100, needsPhotos: false, carriesReserve: false },
      numbering: "CATALOG",
      fields: [field("lotNumber", "Lot number", { hint: "Digits and at most one letter, like 12 or 12A" })],
      settings: [],
      fileNotice: null,
      uploadSteps: "In Proxibid's AuctionBuilder, choose the Bulk Loader and upload the CSV.",
    },
  ],
};
