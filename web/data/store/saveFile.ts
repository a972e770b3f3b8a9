const REVOKE_AFTER_MS = 40_000;

/**
 * Hands `blob` to the browser as a download named `fileName`, the way a
 * link with a download attribute would. The desktop window cannot download
 * its own scheme's URLs from a plain link, but it can save an object URL.
 */
export function saveFile(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.hidden = true;
  document.body.append(link);
  try {
    link.click();
  } finally {
    link.remove();
    // A browser may read the blob after the click returns; a late revoke
    // costs only the blob's memory for a while, an early one the download.
    setTimeout(() => URL.revokeObjectURL(url), REVOKE_AFTER_MS);
  }
}
