import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { SidebarProvider } from "./sidebarContext";
import { SidebarMobileBar } from "./SidebarMobileBar";

describe("SidebarMobileBar", () => {
  it("the menu icon opens the drawer with the caller's classes and the x closes it", async () => {
    const { container } = render(
      <SidebarProvider>
        <SidebarMobileBar className="justify-between gap-10">
          <p>Drawer content</p>
        </SidebarMobileBar>
      </SidebarProvider>,
    );
    const bar = container.firstElementChild as HTMLElement;
    expect(bar.classList).not.toContain("gap-10");
    expect(screen.queryByText("Drawer content")).toBeNull();

    fireEvent.click(container.querySelector("svg.lucide-menu")!);
    const drawer = screen.getByText("Drawer content").parentElement!;
    expect(drawer.classList).toContain("z-[100]");
    expect(drawer.classList).toContain("gap-10");

    fireEvent.click(container.querySelector("svg.lucide-x")!);
    await waitFor(() => expect(screen.queryByText("Drawer content")).toBeNull());
  });
});
