import { createContext, useContext, useState, type ReactNode } from "react";

export interface SidebarState {
  /** Expanded (desktop rail) or shown (mobile drawer). */
  open: boolean;
  setOpen: (open: boolean) => void;
  /** Whether the rail collapses at all. */
  animate: boolean;
}

const SidebarContext = createContext<SidebarState | undefined>(undefined);

export interface SidebarProviderProps {
  children?: ReactNode;
  open?: boolean;
  setOpen?: (open: boolean) => void;
  animate?: boolean;
}

/** Provides the sidebar state; whichever of `open` / `setOpen` is not given comes from own state. */
export function SidebarProvider({ children, open, setOpen, animate = true }: SidebarProviderProps) {
  const [ownOpen, setOwnOpen] = useState(false);
  const value: SidebarState = {
    open: open ?? ownOpen,
    setOpen: setOpen ?? setOwnOpen,
    animate,
  };
  return <SidebarContext.Provider value={value}>{children}</SidebarContext.Provider>;
}

export function useSidebar(): SidebarState {
  const state = useContext(SidebarContext);
  if (state === undefined) {
    throw new Error("useSidebar must be used within a SidebarProvider");
  }
  return state;
}
