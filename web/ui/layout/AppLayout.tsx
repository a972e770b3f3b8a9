import { useState } from "react";
import { Outlet } from "react-router";
import { SidebarContent } from "./SidebarContent";
import { SidebarPanels } from "./SidebarPanels";
import { SidebarShell } from "./SidebarShell";

/**
 * The sidebar beside the scrolling main area. It stays mounted across route
 * changes, so the sidebar's open flag survives navigation.
 */
export function AppLayout() {
  const [open, setOpen] = useState(false);
  return (
    // Below md the full-width top bar stacks above the main area instead of squeezing it out of the row.
    <div className="flex flex-col md:flex-row h-screen bg-bg-primary overflow-hidden">
      <SidebarShell open={open} setOpen={setOpen} animate={true}>
        <SidebarPanels className="justify-between gap-10">
          <SidebarContent />
        </SidebarPanels>
      </SidebarShell>
      {/* Focusable so that the keyboard can scroll it (and a closed dialog whose opener is gone returns here). */}
      <main tabIndex={-1} className="flex-1 overflow-auto focus:outline-none">
        <div className="p-6 md:p-8">
          <Outlet />
        </div>
      </main>
    </div>
  );
}
