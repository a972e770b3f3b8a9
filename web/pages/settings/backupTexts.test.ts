import { describe, expect, it } from "vitest";
import { backupContents, backupKindLabel, backupSummary, formatBytes } from "./backupTexts";

describe("formatBytes", () => {
  it.each([
    [0, "0 B"],
    [1, "1 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1536, "2 KB"],
    [10_000, "10 KB"],
    [1_047_552, "1023 KB"],
    // Just under a unit would round to 1024 of the one below.
    [1_048_575, "1.0 MB"],
    [1_048_576, "1.0 MB"],
    [13_002_342, "12.4 MB"],
    [1_073_700_000, "1.0 GB"],
    [1_073_741_824, "1.0 GB"],
    [5_905_580_032, "5.5 GB"],
    [2_199_023_255_552, "2048.0 GB"],
  ])("%d bytes are %s", (bytes, shown) => {
    expect(formatBytes(bytes)).toBe(shown);
  });
});

describe("backup texts", () => {
  it.each([
    ["automatic", null],
    ["manual", "manual"],
    ["before-restore", "before restore"],
    ["after-upgrade", "after upgrade"],
  ])("the kind %s is labelled %s", (kind, label) => {
    expect(backupKindLabel(kind)).toBe(label);
  });

  it.each([
    [{ lots: 120, damaged: false }, "120 lots"],
    [{ lots: 1, damaged: false }, "1 lot"],
    [{ lots: 0, damaged: false }, "0 lots"],
    [{ lots: 120, damaged: true }, "damaged"],
    [{ lots: null, damaged: true }, "damaged"],
    [{ lots: null, damaged: false }, null],
    [{ damaged: false }, null],
  ])("%j holds %s", (backup, shown) => {
    expect(backupContents(backup)).toBe(shown);
  });

  it.each<[number, number, string | null | undefined, string]>([
    [7, 13_002_342, "/home/ann/.local/share/gavelry/backups", "7 backups, 12.4 MB in /home/ann/.local/share/gavelry/backups"],
    [1, 1_048_576, "/b", "1 backup, 1.0 MB in /b"],
    [2, 2048, undefined, "2 backups, 2 KB"],
    [0, 0, "/b", "No backups yet in /b"],
    [0, 0, null, "No backups yet"],
  ])("%d backups of %d bytes in %s: %s", (count, bytes, folder, line) => {
    expect(backupSummary(count, bytes, folder)).toBe(line);
  });
});
