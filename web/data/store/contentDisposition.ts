// The file name a download answer suggests in its Content-Disposition header
// (RFC 6266): filename*=UTF-8''<percent-encoded> wins over filename="...".

const EXTENDED = /(?:^|;)\s*filename\*\s*=\s*([^;]*)/i;
const PLAIN = /(?:^|;)\s*filename\s*=\s*("(?:[^"\\]|\\.)*"|[^;]*)/i;

function extendedName(header: string): string | null {
  const value = EXTENDED.exec(header)?.[1]?.trim();
  const parts = value === undefined ? null : /^([\w!#$%&+^`{}~-]+)'[^']*'(.*)$/.exec(value);
  if (!parts || parts[1].toLowerCase() !== "utf-8") return null;
  try {
    return decodeURIComponent(parts[2]);
  } catch {
    return null;
  }
}

function plainName(header: string): string | null {
  const value = PLAIN.exec(header)?.[1]?.trim();
  if (value === undefined) return null;
  return value.startsWith('"') ? value.slice(1, -1).replace(/\\(.)/g, "$1") : value;
}

/**
 * The suggested name, reduced to its last path part, or `fallback` when the
 * header names none: a name is never allowed to pick a folder.
 */
export function downloadFileName(header: string | null, fallback: string): string {
  const named = header === null ? null : (extendedName(header) ?? plainName(header));
  const base = named?.split(/[/\\]/).pop()?.trim();
  return base && base !== "." && base !== ".." ? base : fallback;
}
