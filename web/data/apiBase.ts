/** Every backend request is relative to the document's own origin. */
export const API_BASE = "/api";
