// What the Backups row says about sizes, kinds and counts.

const UNITS: readonly [unit: string, decimals: number][] = [
  ["B", 0],
  ["KB", 0],
  ["MB", 1],
  ["GB", 1],
];

/**
 * A size in bytes, in steps of 1024: whole bytes and kilobytes, one decimal
 * from megabytes on. A value that would round up to 1024 of a unit moves to
 * the next one ("1.0 MB", never "1024 KB").
 */
export function formatBytes(bytes: number): string {
  let value = bytes;
  for (let index = 0; ; index++) {
    const [unit, decimals] = UNITS[index];
    const shown = value.toFixed(decimals);
    if (index === UNITS.length - 1 || Number(shown) < 1024) return `${shown} ${unit}`;
    value /= 1024;
  }
}

const plural = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;

/** The small label beside a backup; automatic ones, the usual kind, have none. */
export function backupKindLabel(kind: string): string | null {
  return kind === "automatic" ? null : kind.replace(/-/g, " ");
}

/** "120 lots", or "damaged" for a file that is not a whole store. */
export function backupContents({ lots, damaged }: { lots?: number | null; damaged: boolean }): string | null {
  if (damaged) return "damaged";
  return lots === undefined || lots === null ? null : plural(lots, "lot", "lots");
}

/** The line over the list: "7 backups, 12.4 MB in /home/…/backups". */
export function backupSummary(count: number, totalBytes: number, folder?: string | null): string {
  const where = folder ? ` in ${folder}` : "";
  return count === 0 ? `No backups yet${where}` : `${plural(count, "backup", "backups")}, ${formatBytes(totalBytes)}${where}`;
}
