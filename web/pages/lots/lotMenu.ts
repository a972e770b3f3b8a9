import { CircleStop, DollarSign, Eye, Gavel, Play, SquarePen, Trash2, type LucideIcon } from "../../ui/icons";

/** What a lot card reports when the user picks an item of its menu. */
export type LotAction = "view" | "edit" | "start" | "bid" | "end" | "sell" | "delete";

/** The demo only reports actions; a store carries them out, and offers a few more. */
export type LotMenuMode = "demo" | "store";

export interface LotMenuItem {
  action: LotAction;
  /** Begins with a space; the flex gap, not the space, parts it from the icon. */
  text: string;
  icon: LucideIcon;
  colour: string;
}

const ITEMS: readonly (LotMenuItem & { shown?: (status: string, mode: LotMenuMode) => boolean })[] = [
  { action: "view", text: " View", icon: Eye, colour: "text-text-secondary hover:text-text-primary" },
  { action: "edit", text: " Edit", icon: SquarePen, colour: "text-text-secondary hover:text-text-primary" },
  {
    action: "start",
    text: " Start",
    icon: Play,
    colour: "text-success",
    shown: (status, mode) => status === "SCHEDULED" || (mode === "store" && status === "DRAFT"),
  },
  {
    action: "bid",
    text: " Record Bid",
    icon: Gavel,
    colour: "text-nv-yellow",
    shown: (status, mode) => mode === "store" && status === "LIVE",
  },
  { action: "end", text: " End", icon: CircleStop, colour: "text-warning", shown: (status) => status === "LIVE" },
  {
    action: "sell",
    text: " Record Sale",
    icon: DollarSign,
    colour: "text-success",
    shown: (status, mode) => mode === "store" && status === "ENDED",
  },
  { action: "delete", text: " Delete", icon: Trash2, colour: "text-error" },
];

/**
 * The menu of a lot in `status`: start only while scheduled (a store also
 * starts drafts), end only while live; a store adds recording a bid on a
 * live lot and the sale of an ended one.
 */
export function lotMenuItems(status: string, mode: LotMenuMode = "demo"): LotMenuItem[] {
  return ITEMS.filter((item) => item.shown === undefined || item.shown(status, mode)).map(({ shown: _, ...item }) => item);
}
