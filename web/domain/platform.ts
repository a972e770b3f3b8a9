export type Platform = "WHATNOT" | "HIBID" | "PROXIBID" | "PELLORA" | "OTHER";

/** The order in which every list of platforms is shown. */
export const PLATFORM_ORDER: readonly Platform[] = ["WHATNOT", "HIBID", "PROXIBID", "PELLORA", "OTHER"];

export const PLATFORM_LABELS: Readonly<Record<Platform, string>> = {
  WHATNOT: "Whatnot",
  HIBID: "HiBid",
  PROXIBID: "Proxibid",
  PELLORA: "Pellora",
  OTHER: "Other",
};
