import { useRef } from "react";
import { motion } from "../motion/elements";
import { AnimatePresence } from "motion/react-sync";
import { useDialogFocus } from "../controls/useDialogFocus";
import { Menu, X } from "../icons";
import { DRAWER_SLIDE } from "../motion/presets";
import { mergeClasses } from "../mergeClasses";
import { useSidebar } from "./sidebarContext";
import type { SidebarPanelProps } from "./sidebarPanelProps";
import { useNarrowScreen } from "./useNarrowScreen";

/**
 * Below md: a top bar whose menu icon slides a full-screen drawer in. The
 * drawer is a modal dialog like the others (see useDialogFocus): the
 * keyboard stays in it, Escape closes it, and focus goes back to the menu
 * icon's button.
 */
export function SidebarMobileBar({ className, children, ...props }: SidebarPanelProps) {
  const { open, setOpen } = useSidebar();
  const toggle = () => setOpen(!open);
  const opener = useRef<HTMLButtonElement>(null);
  const drawer = useRef<HTMLDivElement>(null);
  // From md on, the open flag is the rail's (it opens under the pointer) and
  // this bar, drawer and all, is hidden: no trap then, nor once the window widens.
  const narrow = useNarrowScreen();
  useDialogFocus(drawer, open && narrow, () => setOpen(false), { returnTo: opener });

  return (
    <div
      className="h-10 px-4 py-4 flex flex-row md:hidden items-center justify-between bg-bg-secondary w-full"
      {...props}
    >
      <div className="flex justify-end z-20 w-full">
        <button
          ref={opener}
          type="button"
          aria-label="Open the menu"
          aria-expanded={open}
          onClick={toggle}
          className="flex text-text-primary cursor-pointer"
        >
          <Menu />
        </button>
      </div>
      <AnimatePresence>
        {open && (
          <motion.div
            {...DRAWER_SLIDE}
            ref={drawer}
            role="dialog"
            aria-modal="true"
            aria-label="Menu"
            tabIndex={-1}
            className={mergeClasses(
              "fixed h-full w-full inset-0 bg-bg-secondary p-10 z-[100] flex flex-col justify-between focus:outline-none",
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
