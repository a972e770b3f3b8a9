/** The meta element by which the host announces the store behind "/api". */
export const STORE_META_NAME = "gavelry-store";

/**
 * The store the document runs against ("sqlite", "postgresql", ...), or null
 * in demo mode, when no store stands behind "/api". Read from the document's
 * head, so it costs no request.
 */
export function readStoreMode(document: Pick<Document, "querySelector">): string | null {
  const content = document.querySelector(`meta[name="${STORE_META_NAME}"]`)?.getAttribute("content")?.trim();
  return content ? content : null;
}
