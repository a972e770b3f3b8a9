import type { ComponentPropsWithoutRef } from "react";

// Props handed to both the desktop rail and the mobile bar. The handlers that
// mean something else on a motion element are left out.
export type SidebarPanelProps = Omit<
  ComponentPropsWithoutRef<"div">,
  "onDrag" | "onDragStart" | "onDragEnd" | "onAnimationStart" | "onAnimationEnd" | "onAnimationIteration"
>;
