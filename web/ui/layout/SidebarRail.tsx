import { motion } from "../motion/elements";
import { mergeClasses } from "../mergeClasses";
import { useSidebar } from "./sidebarContext";
import { railWidth } from "./sidebarMotion";
import type { SidebarPanelProps } from "./sidebarPanelProps";

/**
 * The desktop rail (md and up). It opens while the pointer is over it and
 * pushes the main area rather than overlaying it; the animated width
 * overrides the class width.
 */
export function SidebarRail({ className, children, ...props }: SidebarPanelProps) {
  const { open, setOpen, animate } = useSidebar();
  return (
    <motion.aside
      aria-label="Sidebar"
      className={mergeClasses(
        "h-full px-4 py-4 hidden md:flex md:flex-col bg-bg-secondary border-r border-border w-[300px] shrink-0",
        className,
      )}
      animate={{ width: railWidth(open, animate) }}
      onMouseEnter={() => setOpen(true)}
      onMouseLeave={() => setOpen(false)}
      {...props}
    >
      {children}
    </motion.aside>
  );
}
