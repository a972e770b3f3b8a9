import { createContext, useContext, type ReactNode } from "react";

// The mode is read once before the first render and never changes, so a
// page may choose its variant from it once.
const StoreModeContext = createContext<string | null>(null);

export function StoreModeProvider({ store, children }: { store: string | null; children?: ReactNode }) {
  return <StoreModeContext.Provider value={store}>{children}</StoreModeContext.Provider>;
}

/** True when a store stands behind "/api"; without a provider the document is in demo mode. */
export function useInStoreMode(): boolean {
  return useContext(StoreModeContext) !== null;
}
