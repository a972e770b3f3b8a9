import { describe, expect, it } from "vitest";
import { PLATFORM_ORDER } from "../../domain";
import {
  DEFAULT_NOTIFICATIONS,
  defaultConnections,
  setApiKey,
  showsApiKeyField,
  toggleNotification,
  togglePlatform,
} from "./settingsState";

describe("notification settings", () => {
  it.each(["newBid", "lotEnding", "lotSold", "emailDigest"] as const)("toggling %s flips it alone", (flag) => {
    const toggled = toggleNotification(DEFAULT_NOTIFICATIONS, flag);
    expect(toggled).toEqual({ ...DEFAULT_NOTIFICATIONS, [flag]: !DEFAULT_NOTIFICATIONS[flag] });
    expect(toggleNotification(toggled, flag)).toEqual(DEFAULT_NOTIFICATIONS);
  });

  it("start with every alert on and the digest off", () => {
    expect(DEFAULT_NOTIFICATIONS).toEqual({ newBid: true, lotEnding: true, lotSold: true, emailDigest: false });
  });
});

describe("platform connections", () => {
  it("start with Whatnot, HiBid and Pellora on, Proxibid and Other off, and no keys", () => {
    const connections = defaultConnections();
    expect(PLATFORM_ORDER.map((platform) => [platform, connections[platform]])).toEqual([
      ["WHATNOT", { enabled: true, apiKey: "" }],
      ["HIBID", { enabled: true, apiKey: "" }],
      ["PROXIBID", { enabled: false, apiKey: "" }],
      ["PELLORA", { enabled: true, apiKey: "" }],
      ["OTHER", { enabled: false, apiKey: "" }],
    ]);
  });

  it("ask for a key at first for Whatnot, HiBid and Pellora only", () => {
    const connections = defaultConnections();
    expect(PLATFORM_ORDER.filter((platform) => showsApiKeyField(platform, connections[platform]))).toEqual([
      "WHATNOT",
      "HIBID",
      "PELLORA",
    ]);
  });

  it("Other enabled still asks for no key", () => {
    const connections = togglePlatform(defaultConnections(), "OTHER");
    expect(connections.OTHER.enabled).toBe(true);
    expect(showsApiKeyField("OTHER", connections.OTHER)).toBe(false);
  });

  it("a typed key survives switching the platform off and on, and no other entry changes", () => {
    const start = defaultConnections();
    const typed = setApiKey(start, "HIBID", "secret-1");
    expect(typed).toEqual({ ...start, HIBID: { enabled: true, apiKey: "secret-1" } });

    const off = togglePlatform(typed, "HIBID");
    expect(off.HIBID).toEqual({ enabled: false, apiKey: "secret-1" });
    expect(showsApiKeyField("HIBID", off.HIBID)).toBe(false);

    const on = togglePlatform(off, "HIBID");
    expect(on).toEqual(typed);
  });

  it("a key is replaced by the field's whole text", () => {
    const once = setApiKey(defaultConnections(), "WHATNOT", "abc");
    expect(setApiKey(once, "WHATNOT", "ab").WHATNOT.apiKey).toBe("ab");
  });

  it("defaults are fresh each time, so changes never leak into the next visit", () => {
    const first = defaultConnections();
    setApiKey(first, "WHATNOT", "typed");
    expect(defaultConnections().WHATNOT.apiKey).toBe("");
    expect(defaultConnections()).not.toBe(first);
  });
});
