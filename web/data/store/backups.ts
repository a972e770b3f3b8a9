import { API_BASE } from "../apiBase";
import { FAILURE_TEXTS } from "../failureTexts";
import { arrayOf, isFlag, isNumber, isText, optional, shaped } from "../shapes";
import { callStore } from "./storeCall";
import type { StoreOutcome } from "./storeOutcome";

// Copies of an SQLite store file that the server keeps beside it. A shared
// PostgreSQL store has none: the server says it does not support them.

/** "automatic", "manual" or "before-restore"; other values are let through and shown as they are. */
export type BackupKind = string;

export interface Backup {
  /** The file name, also the backup's id in the URL. */
  name: string;
  createdAt: string;
  bytes: number;
  /** How many lots it holds; a damaged backup may have no count. */
  lots?: number | null;
  kind: BackupKind;
  /** The file is not a whole store; it cannot be restored. */
  damaged: boolean;
}

export interface BackupList {
  supported: boolean;
  /** Where the backups are kept; absent when they are not supported. */
  folder?: string | null;
  /** Newest first. */
  backups: Backup[];
  totalBytes: number;
}

export interface RestoredBackup {
  restored: string;
  /** The store as it was before the restore, kept as a backup of its own. */
  savedAs: Backup;
}

export const BACKUPS_PATH = `${API_BASE}/backups`;
export const restoreBackupPath = (name: string) => `${BACKUPS_PATH}/${encodeURIComponent(name)}/restore`;

export const isBackup = shaped<Backup>({
  name: isText,
  createdAt: isText,
  bytes: isNumber,
  lots: optional(isNumber),
  kind: isText,
  damaged: isFlag,
});

export const isBackupList = shaped<BackupList>({
  supported: isFlag,
  folder: optional(isText),
  backups: arrayOf(isBackup),
  totalBytes: isNumber,
});

export const isRestoredBackup = shaped<RestoredBackup>({ restored: isText, savedAs: isBackup });

// Both POSTs carry an empty JSON object: the server reads no fields from it.
const emptyJsonPost = (): RequestInit => ({ method: "POST", headers: { "Content-Type": "application/json" }, body: "{}" });

export const loadBackups = (): Promise<StoreOutcome<BackupList>> =>
  callStore({ url: BACKUPS_PATH, accepts: isBackupList, failureText: FAILURE_TEXTS.backups, what: "load the backups" });

export const backUpNow = (): Promise<StoreOutcome<Backup>> =>
  callStore({ url: BACKUPS_PATH, init: emptyJsonPost(), accepts: isBackup, failureText: FAILURE_TEXTS.backUp, what: "back up the store" });

export const restoreBackup = (name: string): Promise<StoreOutcome<RestoredBackup>> =>
  callStore({
    url: restoreBackupPath(name),
    init: emptyJsonPost(),
    accepts: isRestoredBackup,
    failureText: FAILURE_TEXTS.restoreBackup,
    what: "restore the backup",
  });
