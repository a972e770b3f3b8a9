import type { ReactNode } from "react";
import { SidebarProvider } from "./sidebarContext";

export interface SidebarShellProps {
  children?: ReactNode;
  open?: boolean;
  setOpen?: (open: boolean) => void;
  animate?: boolean;
}

export function SidebarShell({ children, open, setOpen, animate }: SidebarShellProps) {
  return (
    <SidebarProvider open={open} setOpen={setOpen} animate={animate}>
      {children}
    </SidebarProvider>
  );
}
