import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInStore } from "../../testing/renderInStore";
import { json } from "../../testing/stubFetch";
import { DEFAULT_STORE_SETTINGS, NO_BACKUPS, problem, stubStore } from "../../testing/stubStore";
import { SettingsPage } from "./SettingsPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const KEPT = {
  ...DEFAULT_STORE_SETTINGS,
  notifications: { ...DEFAULT_STORE_SETTINGS.notifications, emailDigest: true },
  photoBaseUrl: "https://photos.example.com/lots/",
  platforms: {
    WHATNOT: { shippingProfile: "1-3 oz", hazmat: "Hazmat - Standard" },
    EBAY: { ...DEFAULT_STORE_SETTINGS.platforms.EBAY, location: "Dayton, OH" },
  },
};

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const switchFor = (name: string) => screen.getByRole("switch", { name });
const sentSettings = (sent: () => { request: string; body?: unknown }[]) =>
  sent()
    .filter((call) => call.request === "PUT /api/settings")
    .map((call) => JSON.parse(String(call.body)));

describe("Settings with a store: the settings it keeps", () => {
  it("shows what the store keeps, not the defaults", async () => {
    stubStore({ ...NO_BACKUPS, "GET /api/settings": json(KEPT) });
    renderInStore(<SettingsPage />);
    expect(await screen.findByDisplayValue("https://photos.example.com/lots/")).toBe(field("Photo base URL"));
    expect(switchFor("Daily Email Digest")).toHaveAttribute("aria-checked", "true");
    expect(field("Shipping profile").value).toBe("1-3 oz");
    expect((screen.getByLabelText("Hazmat") as HTMLSelectElement).value).toBe("Hazmat - Standard");
    expect(field("Item location").value).toBe("Dayton, OH");
    expect((screen.getByLabelText("Auction duration") as HTMLSelectElement).value).toBe("Days_7");
  });

  it("saves the whole object, blanks trimmed and empty fields unset, and confirms only once it is kept", async () => {
    const { sent } = stubStore({
      ...NO_BACKUPS,
      "GET /api/settings": json(KEPT),
      "PUT /api/settings": json(KEPT),
    });
    const user = userEvent.setup();
    renderInStore(<SettingsPage />);
    await screen.findByDisplayValue("Dayton, OH");

    await user.click(switchFor("Lot Sold"));
    await user.clear(field("Photo base URL"));
    await user.clear(field("Item location"));
    await user.type(field("Item location"), "  Akron, OH ");
    await user.type(field("Shipping service"), " USPSGroundAdvantage ");
    await user.type(field("Shipping cost"), "4.95");
    await user.selectOptions(screen.getByLabelText("Returns within"), "60 days");
    await user.selectOptions(screen.getByLabelText("Auction duration"), "5 days");
    await user.clear(field("Handling time (business days)"));
    await user.type(field("Handling time (business days)"), "2");
    expect(screen.getByRole("button", { name: "Save Changes" })).toBeEnabled();
    await user.click(screen.getByRole("button", { name: "Save Changes" }));

    expect(await screen.findByRole("button", { name: "Saved" })).toBeInTheDocument();
    expect(sentSettings(sent)).toEqual([
      {
        notifications: { newBid: true, lotEnding: true, lotSold: false, emailDigest: true },
        photoBaseUrl: null,
        platforms: {
          WHATNOT: { shippingProfile: "1-3 oz", hazmat: "Hazmat - Standard" },
          EBAY: {
            location: "Akron, OH",
            duration: "Days_5",
            dispatchTimeMax: 2,
            shippingProfile: null,
            returnProfile: null,
            paymentProfile: null,
            returnsAccepted: true,
            returnsWithin: "Days_60",
            returnShippingPaidBy: "Buyer",
            shippingService: "USPSGroundAdvantage",
            shippingCost: 4.95,
          },
        },
      },
    ]);
  });

  it("a refused save names each field under it, says why above, and does not confirm", async () => {
    stubStore({
      ...NO_BACKUPS,
      "PUT /api/settings": problem(422, "The settings have invalid fields.", [
        { field: "photoBaseUrl", message: "must be an https address such as https://example.com/photos/" },
        { field: "platforms.EBAY.location", message: "must be one line" },
      ]),
    });
    const user = userEvent.setup();
    renderInStore(<SettingsPage />);
    await user.type(await screen.findByLabelText("Photo base URL"), "http://insecure.example.com/");
    await user.click(screen.getByRole("button", { name: "Save Changes" }));

    expect(await screen.findByRole("alert")).toHaveTextContent("Could not save the settings: The settings have invalid fields");
    expect(field("Photo base URL")).toHaveAttribute("aria-invalid", "true");
    expect(screen.getByText("must be an https address such as https://example.com/photos/")).toBeInTheDocument();
    expect(screen.getByText("must be one line")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Saved" })).toBeNull();
    expect(field("Photo base URL").value).toBe("http://insecure.example.com/");
  });

  it("settings that cannot be loaded are said so, and nothing can be saved over them", async () => {
    const { sent } = stubStore({ ...NO_BACKUPS, "GET /api/settings": problem(503, "The store is not reachable.") });
    renderInStore(<SettingsPage />);
    expect(await screen.findByRole("alert")).toHaveTextContent("Could not load the settings");
    expect(screen.getByRole("button", { name: "Save Changes" })).toBeDisabled();
    expect(screen.queryByLabelText("Photo base URL")).toBeNull();
    await waitFor(() => expect(sent().map((call) => call.request)).not.toContain("PUT /api/settings"));
  });
});
