import { render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { AppRoutes } from "./router";

function renderAt(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <AppRoutes />
    </MemoryRouter>,
  );
}

const highlighted = () =>
  screen.queryAllByRole("link").filter((link) => link.classList.contains("bg-nv-yellow")).map((link) => link.textContent);

beforeEach(() => {
  // The router warns on the console when no route matches.
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

describe("route table", () => {
  it.each([
    ["/", "Dashboard", ["Dashboard"]],
    ["/lots", "Auction Lots", ["Auction Lots"]],
    ["/bids", "Bids", ["Bids"]],
    ["/schedule", "Schedule", ["Schedule"]],
    ["/analytics", "Analytics", ["Analytics"]],
    ["/settings", "Settings", ["Settings"]],
    ["/LOTS", "Auction Lots", []],
    ["/lots/", "Auction Lots", []],
    ["/Settings", "Settings", []],
  ])("%s shows the page headed %s and highlights %j", (path, heading, links) => {
    renderAt(path);
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent(heading);
    expect(highlighted()).toEqual(links);
  });

  it.each(["/reports", "/lots/5"])("%s renders nothing at all", (path) => {
    const { container } = renderAt(path);
    expect(container).toBeEmptyDOMElement();
  });

  it("the sidebar lists the six links in order, each to its path", () => {
    renderAt("/");
    const links = screen.getAllByRole("link").filter((link) => link.closest("nav"));
    expect(links.map((link) => [link.textContent, link.getAttribute("href")])).toEqual([
      ["Dashboard", "/"],
      ["Auction Lots", "/lots"],
      ["Bids", "/bids"],
      ["Schedule", "/schedule"],
      ["Analytics", "/analytics"],
      ["Settings", "/settings"],
    ]);
  });
});
