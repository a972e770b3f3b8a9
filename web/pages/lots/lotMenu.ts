import type { LotStatus } from "../../domain";
import { CircleStop, Eye, Play, SquarePen, Trash2, type LucideIcon } from "../../ui/icons";

/** What a lot card reports when the user picks an item of its menu. */
export type LotAction = "view" | "edit" | "start" | "end" | "delete";

export interface LotMenuItem {
  action: LotAction;
  /** Begins with a space; the flex gap, not the space, parts it from the icon. */
  text: string;
  icon: LucideIcon;
  colour: string;
}

const ITEMS: readonly (LotMenuItem & { onlyFor?: LotStatus })[] = [
  { action: "view", text: " View", icon: Eye, colour: "text-text-secondary hover:text-text-primary" },
  { action: "edit", text: " Edit", icon: SquarePen, colour: "text-text-secondary hover:text-text-primary" },
  { action: "start", text: " Start", icon: Play, colour: "text-success", onlyFor: "SCHEDULED" },
  { action: "end", text: " End", icon: CircleStop, colour: "text-warning", onlyFor: "LIVE" },
  { action: "delete", text: " Delete", icon: Trash2, colour: "text-error" },
];

/** The menu of a lot in `status`: start only while scheduled, end only while live. */
export function lotMenuItems(status: string): LotMenuItem[] {
  return ITEMS.filter((item) => item.onlyFor === undefined || item.onlyFor === status);
}
