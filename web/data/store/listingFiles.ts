import { ALL, STORE_PLATFORM_LABELS, type FilterChoice, type ListingPlatform, type LotStatus, type StorePlatform } from "../../domain";
import { API_BASE } from "../apiBase";
import { FAILURE_TEXTS } from "../failureTexts";
import { arrayOf, isFlag, isKey, isNumber, isText, optional, shaped } from "../shapes";
import { callStore, callStoreFile, type StoreFile } from "./storeCall";
import type { StoreOutcome } from "./storeOutcome";

// The platforms' listing files: a dry run that reviews the chosen lots, and
// the export that answers with the file and records it on each lot.

/** What goes into a file: the lots named, or every lot the list's filter holds. */
export type ExportChoice = { ids: string[] } | { filter: ExportFilter };

export interface ExportFilter {
  status?: LotStatus;
  platform?: StorePlatform;
  q?: string;
}

export type ExportRequest = ExportChoice & { allowDuplicates?: true };

/** A fault of a lot ("title", "must be at most 80 ...") or of the settings ("ebay.location", ...). */
export interface ExportFault {
  field: string;
  message: string;
}

export interface ExportLotReview {
  id: string | number;
  lotId: string;
  title: string;
  lotNumber: string;
  /** The lot number is the one the export proposes; the lot has none of its own for the platform. */
  lotNumberProposed: boolean;
  photoCount: number;
  faults: ExportFault[];
  /** What the user should know of the lot's row; nothing that stops the file. */
  warnings: ExportFault[];
  /** Present only when the lot went into a file for this platform before. */
  exportedAt?: string | null;
}

export interface ExportReview {
  platform: string;
  fileName: string;
  lotCount: number;
  readyCount: number;
  settingsFaults: ExportFault[];
  /** Said, never blocking. */
  notices: ExportFault[];
  /** In the file's order. */
  lots: ExportLotReview[];
  /** What to do with the saved file, on the platform's own pages. */
  uploadSteps: string;
}

const isFault = shaped<ExportFault>({ field: isText, message: isText });

export const isExportReview = shaped<ExportReview>({
  platform: isText,
  fileName: isText,
  lotCount: isNumber,
  readyCount: isNumber,
  settingsFaults: arrayOf(isFault),
  notices: arrayOf(isFault),
  lots: arrayOf(
    shaped<ExportLotReview>({
      id: isKey,
      lotId: isText,
      title: isText,
      lotNumber: isText,
      lotNumberProposed: isFlag,
      photoCount: isNumber,
      faults: arrayOf(isFault),
      warnings: arrayOf(isFault),
      exportedAt: optional(isText),
    }),
  ),
  uploadSteps: isText,
});

export const exportPath = (platform: ListingPlatform, dryRun: boolean) =>
  `${API_BASE}/export/${platform.toLowerCase()}${dryRun ? "?dryRun=true" : ""}`;

/** The filter part of a choice, as the lot list's filters hold it: a filter at "ALL" and an empty search are left out. */
export function exportFilter(status: FilterChoice<LotStatus>, platform: FilterChoice<StorePlatform>, search: string): ExportFilter {
  const filter: ExportFilter = {};
  if (status !== ALL) filter.status = status;
  if (platform !== ALL) filter.platform = platform;
  if (search !== "") filter.q = search;
  return filter;
}

const post = (request: ExportRequest): RequestInit => ({
  method: "POST",
  headers: { "Content-Type": "application/json" },
  body: JSON.stringify(request),
});

/** The dry run: each lot's faults and notices, and the file's name; nothing is recorded. */
export const reviewListingFile = (platform: ListingPlatform, choice: ExportChoice): Promise<StoreOutcome<ExportReview>> =>
  callStore({
    url: exportPath(platform, true),
    init: post(choice),
    accepts: isExportReview,
    failureText: FAILURE_TEXTS.reviewListingFile,
    what: `check the lots for ${STORE_PLATFORM_LABELS[platform]}`,
  });

/** The file itself; a 422 names each fault found afresh, a 409 each lot that went out before. */
export const exportListingFile = (platform: ListingPlatform, request: ExportRequest): Promise<StoreOutcome<StoreFile>> =>
  callStoreFile({
    url: exportPath(platform, false),
    init: post(request),
    failureText: FAILURE_TEXTS.exportListingFile,
    what: `export the lots for ${STORE_PLATFORM_LABELS[platform]}`,
  });
