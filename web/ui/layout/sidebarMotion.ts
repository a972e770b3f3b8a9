// Targets of the sidebar's animated parts for a given state.

export const RAIL_OPEN_WIDTH = "300px";
export const RAIL_CLOSED_WIDTH = "70px";

export function railWidth(open: boolean, animate: boolean): string {
  return !animate || open ? RAIL_OPEN_WIDTH : RAIL_CLOSED_WIDTH;
}

/** Shown at once and faded in; faded out, then taken out of the layout. */
export function revealed(visible: boolean, display: "block" | "inline-block" | "flex") {
  return visible ? { display, opacity: 1 } : { display: "none", opacity: 0 };
}
