import { motion } from "../motion/elements";
import { AnimatePresence } from "motion/react-sync";
import { Menu, X } from "../icons";
import { DRAWER_SLIDE } from "../motion/presets";
import { mergeClasses } from "../mergeClasses";
import { useSidebar } from "./sidebarContext";
import type { SidebarPanelProps } from "./sidebarPanelProps";

/** Below md: a top bar whose menu icon slides a full-screen drawer in. */
export function SidebarMobileBar({ className, children, ...props }: SidebarPanelProps) {
  const { open, setOpen } = useSidebar();
  const toggle = () => setOpen(!open);

  return (
    <div
      className="h-10 px-4 py-4 flex flex-row md:hidden items-center justify-between bg-bg-secondary w-full"
      {...props}
    >
      <div className="flex justify-end z-20 w-full">
        <button type="button" aria-label="Open the menu" aria-expanded={open} onClick={toggle} className="flex text-text-primary cursor-pointer">
          <Menu />
        </button>
      </div>
      <AnimatePresence>
        {open && (
          <motion.div
            {...DRAWER_SLIDE}
            className={mergeClasses(
              "fixed h-full w-full inset-0 bg-bg-secondary p-10 z-[100] flex flex-col justify-between",
              className,
            )}
          >
            <button type="button" aria-label="Close the menu" className="absolute right-10 top-10 z-50 text-text-primary cursor-pointer" onClick={toggle}>
              <X />
            </button>
            {children}
          </motion.div>
        )}
      </AnimatePresence>
    </div>
  );
}
