import type { ReactElement } from "react";
import { Calendar, ChartColumn, DollarSign, Gavel, LayoutDashboard, Settings } from "../icons";

export interface NavLinkEntry {
  label: string;
  href: string;
  icon: ReactElement;
}

const ICON_CLASSES = "h-5 w-5 shrink-0";

/** The sidebar's links, in display order. */
export const NAV_LINKS: readonly NavLinkEntry[] = [
  { label: "Dashboard", href: "/", icon: <LayoutDashboard className={ICON_CLASSES} /> },
  { label: "Auction Lots", href: "/lots", icon: <Gavel className={ICON_CLASSES} /> },
  { label: "Bids", href: "/bids", icon: <DollarSign className={ICON_CLASSES} /> },
  { label: "Schedule", href: "/schedule", icon: <Calendar className={ICON_CLASSES} /> },
  { label: "Analytics", href: "/analytics", icon: <ChartColumn className={ICON_CLASSES} /> },
  { label: "Settings", href: "/settings", icon: <Settings className={ICON_CLASSES} /> },
];
