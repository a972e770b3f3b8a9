import { useEffect, useState } from "react";
import type { ListingPlatform } from "../../domain";
import { API_BASE } from "../apiBase";
import { FAILURE_TEXTS } from "../failureTexts";
import { arrayOf, isFlag, isNumber, isText, shaped, type Guard } from "../shapes";
import { callStore } from "./storeCall";
import type { StoreOutcome } from "./storeOutcome";

// What the host knows of each platform that takes listing files, as the
// forms and the export review need it: names, limits, the fields a listing
// carries with their allowed values, and the settings' choices. The page
// keeps no copy of these lists; it asks once per page load.

export interface PlatformChoice {
  value: string;
  label: string;
}

export interface PlatformField {
  /** The wire member: a listing's "category", or a setting's "hazmat". */
  name: string;
  label: string;
  /** The platform's file needs it. */
  required: boolean;
  hint: string | null;
  /** Empty: free text. */
  choices: PlatformChoice[];
  /** A value outside the choices is refused. */
  choicesOnly: boolean;
  maxLength: number | null;
}

export interface PlatformInfo {
  platform: ListingPlatform;
  name: string;
  path: string;
  limits: { title: number; description: number | null; photos: number | null; needsPhotos: boolean; carriesReserve: boolean };
  numbering: string;
  fields: PlatformField[];
  settings: PlatformField[];
  fileNotice: string | null;
  uploadSteps: string;
}

const nullable =
  <T,>(guard: Guard<T>): Guard<T | null> =>
  (value): value is T | null =>
    value === null || guard(value);

const isField = shaped<PlatformField>({
  name: isText,
  label: isText,
  required: isFlag,
  hint: nullable(isText),
  choices: arrayOf(shaped<PlatformChoice>({ value: isText, label: isText })),
  choicesOnly: isFlag,
  maxLength: nullable(isNumber),
});

const isListingPlatform: Guard<ListingPlatform> = (value): value is ListingPlatform =>
  value === "WHATNOT" || value === "EBAY" || value === "HIBID" || value === "PROXIBID";

export const isPlatformCatalog = shaped<{ platforms: PlatformInfo[] }>({
  platforms: arrayOf(
    shaped<PlatformInfo>({
      platform: isListingPlatform,
      name: isText,
      path: isText,
      limits: shaped({
        title: isNumber,
        description: nullable(isNumber),
        photos: nullable(isNumber),
        needsPhotos: isFlag,
        carriesReserve: isFlag,
      }),
      numbering: isText,
      fields: arrayOf(isField),
      settings: arrayOf(isField),
      fileNotice: nullable(isText),
      uploadSteps: isText,
    }),
  ),
});

export const PLATFORMS_PATH = `${API_BASE}/platforms`;

export const loadPlatformCatalog = (): Promise<StoreOutcome<PlatformInfo[]>> =>
  callStore({ url: PLATFORMS_PATH, accepts: isPlatformCatalog, failureText: FAILURE_TEXTS.platforms, what: "load the platforms" }).then(
    (outcome) => (outcome.ok ? { ok: true, value: outcome.value.platforms } : outcome),
  );

// One load per page: the catalog changes only with the program.
let catalog: Promise<PlatformInfo[] | null> | null = null;

function catalogOnce(): Promise<PlatformInfo[] | null> {
  catalog ??= loadPlatformCatalog().then((outcome) => {
    if (outcome.ok) return outcome.value;
    catalog = null; // asked again next time
    return null;
  });
  return catalog;
}

/** The catalog once it has come; null meanwhile, or when it could not be had (the forms then take free text). */
export function usePlatformCatalog(): PlatformInfo[] | null {
  const [value, setValue] = useState<PlatformInfo[] | null>(null);
  useEffect(() => {
    let current = true;
    void catalogOnce().then((loaded) => current && setValue(loaded));
    return () => {
      current = false;
    };
  }, []);
  return value;
}

/** A listing field of one platform by its member name, if the platform describes one. */
export const fieldOf = (info: PlatformInfo | undefined, name: string): PlatformField | undefined => info?.fields.find((field) => field.name === name);

/** A platform's field by its member name, if the platform describes one. */
export function platformField(catalog: readonly PlatformInfo[] | null, platform: ListingPlatform, name: string): PlatformField | undefined {
  return fieldOf(catalog?.find((info) => info.platform === platform), name);
}

/** A value as the host compares it: case aside, and each part of "Category > Sub Category" trimmed. */
const choiceKey = (text: string) =>
  text
    .split(">")
    .map((part) => part.trim().toLowerCase())
    .join(" > ");

/** Why a value is refused by the field's own list, or null: a blank value, a free-text field and a listed value pass. */
export function choiceRefusal(field: PlatformField | undefined, platformName: string, text: string): string | null {
  const value = choiceKey(text);
  if (!field || !field.choicesOnly || value === "") return null;
  const listed = field.choices.some((choice) => choiceKey(choice.value) === value);
  return listed ? null : `must be one of ${platformName}'s values: pick one from the list`;
}
