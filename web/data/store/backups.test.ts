import { describe, expect, it } from "vitest";
import { isBackupList, isRestoredBackup, restoreBackupPath } from "./backups";

const ENTRY = {
  name: "gavelry-20261215-223000.db",
  createdAt: "2026-12-15T22:30:00.000Z",
  bytes: 1048576,
  lots: 120,
  kind: "automatic",
  damaged: false,
};
const list = (changes: object = {}) => ({
  supported: true,
  folder: "/home/ann/.local/share/gavelry/backups",
  backups: [ENTRY],
  totalBytes: 1048576,
  ...changes,
});

describe("backup answers", () => {
  it.each<[string, unknown, boolean]>([
    ["the list of an SQLite store", list(), true],
    ["a shared PostgreSQL store's answer", { supported: false, backups: [], totalBytes: 0 }, true],
    ["a damaged backup without a lot count", list({ backups: [{ ...ENTRY, lots: null, damaged: true }] }), true],
    ["a kind the page does not know yet", list({ backups: [{ ...ENTRY, kind: "after-upgrade" }] }), true],
    ["no supported flag", { backups: [], totalBytes: 0 }, false],
    ["a size as text", list({ backups: [{ ...ENTRY, bytes: "1 MB" }] }), false],
    ["no damaged flag", list({ backups: [{ ...ENTRY, damaged: undefined }] }), false],
    ["an entry without a name", list({ backups: [{ ...ENTRY, name: undefined }] }), false],
    ["backups that are no list", list({ backups: ENTRY }), false],
    ["no total", list({ totalBytes: undefined }), false],
  ])("%s: accepted %s", (_case, answer, accepted) => {
    expect(isBackupList(answer)).toBe(accepted);
  });

  it.each<[unknown, boolean]>([
    [{ restored: ENTRY.name, savedAs: { ...ENTRY, kind: "before-restore" } }, true],
    [{ restored: ENTRY.name }, false],
    [{ restored: ENTRY.name, savedAs: ENTRY.name }, false],
  ])("the restore answer %j: accepted %s", (answer, accepted) => {
    expect(isRestoredBackup(answer)).toBe(accepted);
  });

  it.each([
    ["gavelry-20261215-223000.db", "/api/backups/gavelry-20261215-223000.db/restore"],
    ["old copy#2?.db", "/api/backups/old%20copy%232%3F.db/restore"],
    ["../store.db", "/api/backups/..%2Fstore.db/restore"],
  ])("%s is restored at %s", (name, path) => {
    expect(restoreBackupPath(name)).toBe(path);
  });
});
