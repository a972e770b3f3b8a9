import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInStore } from "../../testing/renderInStore";
import { json } from "../../testing/stubFetch";
import { noPhotos, problem, stubStore, type Routes } from "../../testing/stubStore";
import { storeLot } from "../../testing/storeRecords";
import { LotsPage } from "./LotsPage";

// A store lot's terms and listings in its create and edit forms.

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "log").mockImplementation(() => {});
});

async function renderPage(routes: Routes) {
  const store = stubStore(routes);
  renderInStore(<LotsPage />);
  await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  return store;
}

const listing = (platform: string) => screen.getByRole("group", { name: `${platform} listing` });
const openListing = (platform: string) => userEvent.click(screen.getByRole("button", { name: new RegExp(`^${platform}`) }));
const submit = (name: string) => userEvent.click(screen.getAllByRole("button", { name }).at(-1)!);

describe("a store lot's listing fields", () => {
  it("the edit sends only what changed of the Whatnot listing, and the store's refusal shows under its field", async () => {
    const lot = storeLot("1", {
      title: "Coins",
      quantity: 2,
      listings: [{ platform: "WHATNOT", lotNumber: "W-7", exportedAt: "2026-12-16T10:00:00.000Z" }],
    });
    const saved = { ...lot, listings: [{ platform: "WHATNOT", lotNumber: "W-7", category: "Watches" }] };
    const { sent } = await renderPage({
      "GET /api/lots?": json([lot]),
      "PATCH /api/lots/1": [
        problem(422, "The change has invalid fields.", [{ field: "listings[0].category", message: "is no Whatnot category" }]),
        json(saved),
      ],
      ...noPhotos("1"),
    });
    const user = userEvent.setup();
    const card = screen.getByRole("heading", { name: "Coins" }).closest(".group") as HTMLElement;
    await user.click(card.querySelector("button:has(svg.lucide-ellipsis-vertical)") as HTMLElement);
    await user.click(within(card).getByRole("menuitem", { name: "Edit" }));

    // The Whatnot block holds a value, so it is open; it says when the lot went out.
    expect(screen.getByRole("button", { name: /^Whatnot.*Exported Dec 16, 2026/ })).toHaveAttribute("aria-expanded", "true");
    expect(within(listing("Whatnot")).getByLabelText("Lot number")).toHaveValue("W-7");
    expect(screen.getByRole("button", { name: /^eBay/ })).toHaveAttribute("aria-expanded", "false");
    expect(screen.getByLabelText("Quantity")).toHaveValue(2);
    await user.type(within(listing("Whatnot")).getByLabelText("Category"), "Watches");
    await user.clear(screen.getByLabelText("Quantity"));
    await openListing("eBay");
    expect(within(listing("eBay")).queryByLabelText("Shipping profile")).toBeNull();
    await submit("Save Changes");

    const category = await within(listing("Whatnot")).findByLabelText("Category");
    await waitFor(() => expect(category).toHaveAttribute("aria-invalid", "true"));
    expect(document.getElementById(category.getAttribute("aria-describedby")!)).toHaveTextContent("is no Whatnot category");
    expect(JSON.parse(String(sent().at(-1)?.body))).toEqual({
      quantity: null,
      listings: [{ platform: "WHATNOT", category: "Watches" }],
    });

    await submit("Save Changes");
    await waitFor(() => expect(screen.queryByRole("heading", { name: "Edit Auction Lot" })).toBeNull());
  });

  it("the create form checks a listing member before sending, then sends the terms and the listings filled in", async () => {
    const created = storeLot("9", { title: "Camera", platform: "EBAY" });
    const { sent } = await renderPage({ "GET /api/lots?": json([]), "POST /api/lots": json(created, 201), ...noPhotos("9") });
    const user = userEvent.setup();
    await user.click(screen.getAllByRole("button", { name: "Create Lot" })[0]);
    await user.type(screen.getByLabelText("Title"), "Camera");
    await user.selectOptions(screen.getByLabelText("Platform"), "EBAY");
    await user.type(screen.getByLabelText("Starting Price"), "25");
    await user.selectOptions(screen.getByLabelText("Listing type"), "BUY_NOW");
    await user.type(screen.getByLabelText("Buy-now price"), "40");
    await user.type(screen.getByLabelText("Quantity"), "1");
    await openListing("eBay");
    expect(within(listing("eBay")).getByLabelText("Lot number")).toHaveAttribute("placeholder", "Proposed at first export");
    await user.type(within(listing("eBay")).getByLabelText("Category"), "31388");
    await user.click(within(listing("eBay")).getByLabelText("Listing id"));
    await user.paste("x".repeat(101));
    await submit("Create Lot");

    const listingId = within(listing("eBay")).getByLabelText("Listing id");
    expect(listingId).toHaveAttribute("aria-invalid", "true");
    expect(document.getElementById(listingId.getAttribute("aria-describedby")!)).toHaveTextContent("must be at most 100 characters long");
    expect(sent().map((call) => call.request).filter((request) => request !== "GET /api/platforms")).toEqual(["GET /api/lots?"]);

    await user.clear(listingId);
    await submit("Create Lot");
    await waitFor(() => expect(sent().at(-1)?.request).toBe("GET /api/lots/9/photos"));
    expect(sent().find((call) => call.request === "POST /api/lots")?.body).toBe(
      '{"title":"Camera","description":"","platform":"EBAY","startingPrice":25,"listingType":"BUY_NOW","buyNowPrice":40,"quantity":1,"listings":[{"platform":"EBAY","category":"31388"}]}',
    );
  });

  it("each platform's block says what its file requires and holds a member to the platform's own values", async () => {
    const created = storeLot("9", { title: "Camera" });
    const { sent } = await renderPage({ "GET /api/lots?": json([]), "POST /api/lots": json(created, 201), ...noPhotos("9") });
    const user = userEvent.setup();
    await user.click(screen.getAllByRole("button", { name: "Create Lot" })[0]);
    await user.type(screen.getByLabelText("Title"), "Camera");
    await user.type(screen.getByLabelText("Starting Price"), "25");
    await openListing("Whatnot");
    await openListing("eBay");
    const category = within(listing("Whatnot")).getByLabelText("Category");
    // The choices come from the host's catalog, offered as the field is typed in.
    const offered = document.getElementById(category.getAttribute("list")!);
    expect([...offered!.querySelectorAll("option")].map((option) => option.value)).toContain("Trading Card Games > Pokémon Cards");
    expect(within(listing("Whatnot")).getByText("Required by Whatnot. Whatnot's category and sub-category")).toBeInTheDocument();
    expect(within(listing("eBay")).getAllByText(/^Required by eBay/)).toHaveLength(2);

    await user.type(category, "Film Cameras");
    await user.type(within(listing("eBay")).getByLabelText("Condition"), "Used");
    await submit("Create Lot");
    for (const [platform, member] of [["Whatnot", "Category"], ["eBay", "Condition"]]) {
      const input = within(listing(platform)).getByLabelText(member);
      expect(input).toHaveAttribute("aria-invalid", "true");
      expect(document.getElementById(input.getAttribute("aria-describedby")!)).toHaveTextContent(`must be one of ${platform}'s values`);
    }
    expect(sent().some((call) => call.request === "POST /api/lots")).toBe(false);

    // A listed value in other case and spacing passes.
    await user.clear(category);
    await user.type(category, "trading card games>pokémon cards");
    await user.clear(within(listing("eBay")).getByLabelText("Condition"));
    await user.type(within(listing("eBay")).getByLabelText("Condition"), "3000");
    await submit("Create Lot");
    await waitFor(() => expect(sent().some((call) => call.request === "POST /api/lots")).toBe(true));
    expect(JSON.parse(String(sent().find((call) => call.request === "POST /api/lots")?.body)).listings).toEqual([
      { platform: "WHATNOT", category: "trading card games>pokémon cards" },
      { platform: "EBAY", condition: "3000" },
    ]);
  });
});
