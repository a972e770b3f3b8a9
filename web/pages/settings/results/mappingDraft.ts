import { FIELD_LIMITS, type StorePlatform } from "../../../domain";
import type { FieldError, ImportMapping, MappingRole } from "../../../data/store";

// The mapping form's state, its checks before sending, and the store's word
// on the saved list read back onto the form's fields.

/** The host's bound on a mapping's name, in code points as it counts them. */
export const NAME_LIMIT = FIELD_LIMITS.mappingName.maxLength;

export const MAPPING_ROLES: readonly { role: MappingRole; label: string }[] = [
  { role: "lotNumber", label: "Lot number" },
  { role: "title", label: "Title" },
  { role: "price", label: "Price" },
  { role: "buyer", label: "Buyer" },
  { role: "date", label: "Date" },
];

export interface MappingDraft {
  name: string;
  /** Whose lot numbers the file holds; null for the lot's own number. */
  platform: StorePlatform | null;
  /** Each role's header cell, by its place in the header; null for none. */
  columns: Record<MappingRole, number | null>;
}

/** Words in a header cell that say what it holds, tried in this order for each role. */
const HINTS: Readonly<Record<MappingRole, RegExp>> = {
  lotNumber: /^(lot|lot ?(no\.?|number|#|id)|sale lot)$/i,
  title: /title|description|item name|^item$|product|^lead$/i,
  price: /price|hammer|amount|total|winning bid|^bid$/i,
  buyer: /buyer|winner|bidder|customer/i,
  date: /date|time|sold on/i,
};

/** A draft named after the file, each role set to the first header cell that names it (a cell goes to one role only). */
export function guessDraft(header: readonly string[], fileName: string): MappingDraft {
  const taken = new Set<number>();
  const columns = {} as Record<MappingRole, number | null>;
  for (const { role } of MAPPING_ROLES) {
    const index = header.findIndex((cell, at) => !taken.has(at) && HINTS[role].test(cell.trim()));
    columns[role] = index < 0 ? null : index;
    if (index >= 0) taken.add(index);
  }
  return { name: fileName.replace(/\.[^.]*$/, "").slice(0, NAME_LIMIT), platform: null, columns };
}

/** Field keys of the form: "name", "platform", "columns.price" and so on, as the store's faults name them. */
export type DraftFaults = Record<string, string>;

/** What keeps the draft from being sent, by field; empty when it may go. */
export function draftFaults(draft: MappingDraft): DraftFaults {
  const faults: DraftFaults = {};
  const name = draft.name.trim();
  if (name === "") faults.name = "Give the mapping a name.";
  else if ([...name].length > NAME_LIMIT) faults.name = `At most ${NAME_LIMIT} characters.`;
  if (draft.columns.lotNumber === null && draft.columns.title === null) faults["columns.lotNumber"] = "Choose the column of the lot number or the title.";
  if (draft.columns.price === null) faults["columns.price"] = "Choose the column of the price.";
  return faults;
}

/** The mapping to save for a file with `header`. */
export function draftMapping(draft: MappingDraft, header: readonly string[]): ImportMapping {
  const cell = (index: number | null) => (index === null ? null : header[index]);
  return {
    name: draft.name.trim(),
    header: [...header],
    platform: draft.platform,
    columns: {
      lotNumber: cell(draft.columns.lotNumber),
      title: cell(draft.columns.title),
      price: cell(draft.columns.price),
      buyer: cell(draft.columns.buyer),
      date: cell(draft.columns.date),
    },
  };
}

const FORM_KEYS = new Set(["name", "platform", ...MAPPING_ROLES.map(({ role }) => `columns.${role}`)]);

/**
 * The store's faults of the saved list read onto the form: those of the new
 * mapping (`mappings[index].columns.price`) by the form's field, the rest
 * (its header, a clash with another mapping) as lines of their own.
 */
export function savedListFaults(errors: readonly FieldError[], index: number): { byField: DraftFaults; others: string[] } {
  const byField: DraftFaults = {};
  const others: string[] = [];
  const prefix = `mappings[${index}]`;
  for (const { field, message } of errors) {
    const own = field === prefix || field?.startsWith(`${prefix}.`);
    const key = own ? field!.slice(prefix.length + 1) : field;
    if (own && FORM_KEYS.has(key!)) byField[key!] = byField[key!] ? `${byField[key!]} ${message}` : message;
    else others.push(key ? `${key}: ${message}` : message);
  }
  return { byField, others };
}
