import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { MemoryRouter } from "react-router";
import { SidebarContent } from "./SidebarContent";
import { SidebarProvider } from "./sidebarContext";
import { SidebarMobileBar } from "./SidebarMobileBar";

/** A window `wide` or not for the md breakpoint; `resize` changes it and tells the listeners. */
function stubWindowWidth(wide: boolean) {
  const listeners = new Set<() => void>();
  vi.stubGlobal("matchMedia", (query: string) => ({
    get matches() {
      return query === "(min-width: 48rem)" && wide;
    },
    media: query,
    addEventListener: (_type: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_type: string, listener: () => void) => listeners.delete(listener),
  }));
  return {
    resize(toWide: boolean) {
      wide = toWide;
      act(() => listeners.forEach((listener) => listener()));
    },
  };
}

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

  it("the drawer is a modal dialog named Menu, holding the sidebar's navigation", async () => {
    stubWindowWidth(false);
    render(
      <MemoryRouter>
        <SidebarProvider>
          <SidebarMobileBar>
            <SidebarContent />
          </SidebarMobileBar>
        </SidebarProvider>
      </MemoryRouter>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Open the menu" }));
    const drawer = screen.getByRole("dialog", { name: "Menu" });
    expect(drawer).toHaveAttribute("aria-modal", "true");
    const nav = within(drawer).getByRole("navigation", { name: "Pages" });
    expect(within(nav).getAllByRole("link").map((link) => link.getAttribute("aria-label"))).toEqual([
      "Dashboard",
      "Auction Lots",
      "Bids",
      "Schedule",
      "Analytics",
      "Settings",
    ]);
  });

  describe("keyboard", () => {
    // Buttons only, as in the Modal's tests: jsdom lists links and buttons
    // apart, not in the document's order; the browser suite has the real sidebar.
    function renderPage() {
      render(
        <SidebarProvider>
          <SidebarMobileBar>
            <button type="button">Dashboard</button>
            <button type="button">Settings</button>
          </SidebarMobileBar>
          <main tabIndex={-1}>
            <button type="button">Behind</button>
          </main>
        </SidebarProvider>,
      );
      return { opener: screen.getByRole("button", { name: "Open the menu" }) };
    }

    it("on a narrow window: focus moves into the drawer, Tab and Shift+Tab go round it, Escape closes it back to the menu button", async () => {
      stubWindowWidth(false);
      const { opener } = renderPage();
      const user = userEvent.setup();
      await user.click(opener);
      const drawer = screen.getByRole("dialog", { name: "Menu" });
      await waitFor(() => expect(drawer).toHaveFocus());

      const close = screen.getByRole("button", { name: "Close the menu" });
      const dashboard = screen.getByRole("button", { name: "Dashboard" });
      const settings = screen.getByRole("button", { name: "Settings" });
      for (const expected of [close, dashboard, settings, close]) {
        await user.tab();
        expect(expected).toHaveFocus();
      }
      for (const expected of [settings, dashboard, close, settings]) {
        await user.tab({ shift: true });
        expect(expected).toHaveFocus();
      }

      await user.keyboard("{Escape}");
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
      expect(opener).toHaveFocus();
      expect(opener).toHaveAttribute("aria-expanded", "false");
    });

    it("closed by its x, focus goes back to the menu button even if the pointer never focused it", async () => {
      stubWindowWidth(false);
      const { opener } = renderPage();
      // Some engines do not focus a clicked button: the drawer opens with the focus elsewhere.
      fireEvent.click(opener);
      await waitFor(() => expect(screen.getByRole("dialog", { name: "Menu" })).toHaveFocus());
      await userEvent.click(screen.getByRole("button", { name: "Close the menu" }));
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
      expect(opener).toHaveFocus();
    });

    it("on a wide window the open flag is the rail's: the hidden drawer takes no focus and Escape does nothing", async () => {
      stubWindowWidth(true);
      const { opener } = renderPage();
      const user = userEvent.setup();
      await user.click(screen.getByRole("button", { name: "Behind" }));
      fireEvent.click(opener);
      expect(screen.getByText("Dashboard")).toBeInTheDocument();
      expect(screen.getByRole("button", { name: "Behind" })).toHaveFocus();
      await user.keyboard("{Escape}");
      expect(screen.getByText("Dashboard")).toBeInTheDocument();
    });

    it("lets the keyboard go when the window widens with the drawer open", async () => {
      const width = stubWindowWidth(false);
      const { opener } = renderPage();
      const user = userEvent.setup();
      await user.click(opener);
      await waitFor(() => expect(screen.getByRole("dialog", { name: "Menu" })).toHaveFocus());

      width.resize(true);
      await user.click(screen.getByRole("button", { name: "Behind" }));
      expect(screen.getByRole("button", { name: "Behind" })).toHaveFocus();
    });
  });
});
