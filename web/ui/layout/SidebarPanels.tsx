import { SidebarMobileBar } from "./SidebarMobileBar";
import { SidebarRail } from "./SidebarRail";
import type { SidebarPanelProps } from "./sidebarPanelProps";

/** The desktop rail and the mobile bar, both given the same props; CSS shows one of them. */
export function SidebarPanels(props: SidebarPanelProps) {
  return (
    <>
      <SidebarRail {...props} />
      <SidebarMobileBar {...props} />
    </>
  );
}
