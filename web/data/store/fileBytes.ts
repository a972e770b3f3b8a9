/**
 * A file's bytes, to send as a request body. The desktop window's web view
 * cannot send a Blob to the app's own scheme: an XMLHttpRequest arrives
 * there with an empty body and a fetch brings the window down. Bytes in
 * memory go through in the window and in every browser alike. Null when the
 * file can no longer be read (moved or deleted since it was chosen).
 */
export async function fileBytes(file: Blob): Promise<Uint8Array<ArrayBuffer> | null> {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    return null;
  }
}
