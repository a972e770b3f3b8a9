import { ALL, type FilterChoice, type LotStatus, type StorePlatform } from "../domain";
import { API_BASE } from "./apiBase";

/**
 * The lot-list path with "status", "platform" then "q" (the search text, as
 * typed) in form-URL encoding; a filter at "ALL" and an empty search are left
 * out, so no filters give ".../lots?" with an empty query.
 */
export function lotListPath(status: FilterChoice<LotStatus>, platform: FilterChoice<StorePlatform>, search = ""): string {
  const query = new URLSearchParams();
  if (status !== ALL) query.append("status", status);
  if (platform !== ALL) query.append("platform", platform);
  if (search !== "") query.append("q", search);
  return `${API_BASE}/lots?${query.toString()}`;
}
