import { render, renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { SidebarProvider, useSidebar } from "./layout/sidebarContext";
import { useMouseEnter } from "./primitives/mouseEnterContext";
import { TiltCardContainer, TiltCardItem } from "./primitives/TiltCard";

beforeEach(() => {
  // React reports the thrown render error on the console as well.
  vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("hooks used outside their providers", () => {
  it.each([
    ["useSidebar", useSidebar, "useSidebar must be used within a SidebarProvider"],
    ["useMouseEnter", useMouseEnter, "useMouseEnter must be used within a MouseEnterProvider"],
  ])("%s throws its fixed text", (_name, hook, message) => {
    expect(() => renderHook(() => hook())).toThrow(new Error(message));
  });

  it("a TiltCardItem outside a container cannot render", () => {
    expect(() => render(<TiltCardItem>lifted</TiltCardItem>)).toThrow(
      "useMouseEnter must be used within a MouseEnterProvider",
    );
  });

  it("inside their providers both hooks answer", () => {
    expect(renderHook(() => useSidebar(), { wrapper: SidebarProvider }).result.current).toMatchObject({
      open: false,
      animate: true,
    });
    expect(renderHook(() => useMouseEnter(), { wrapper: TiltCardContainer }).result.current[0]).toBe(false);
  });
});
