import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { SidebarProvider, useSidebar, type SidebarProviderProps } from "./sidebarContext";

function renderSidebar(props: Omit<SidebarProviderProps, "children">) {
  return renderHook(() => useSidebar(), {
    wrapper: ({ children }: { children: ReactNode }) => <SidebarProvider {...props}>{children}</SidebarProvider>,
  });
}

describe("SidebarProvider", () => {
  it("without open and setOpen keeps its own flag, closed at start", () => {
    const { result } = renderSidebar({});
    expect(result.current.open).toBe(false);
    act(() => result.current.setOpen(true));
    expect(result.current.open).toBe(true);
  });

  it("uses the given open flag and setter", () => {
    const setOpen = vi.fn();
    const { result } = renderSidebar({ open: true, setOpen, animate: false });
    expect(result.current).toMatchObject({ open: true, animate: false });
    act(() => result.current.setOpen(false));
    expect(setOpen).toHaveBeenCalledWith(false);
    expect(result.current.open).toBe(true);
  });

  it("with only a setter, reads its own flag and reports changes to the setter", () => {
    const setOpen = vi.fn();
    const { result } = renderSidebar({ setOpen });
    act(() => result.current.setOpen(true));
    expect(setOpen).toHaveBeenCalledWith(true);
    expect(result.current.open).toBe(false);
  });
});
