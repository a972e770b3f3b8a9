import { PLATFORM_ORDER, type Platform } from "../../domain";

// The page's settings live only in its own state: nothing here is sent,
// stored or logged (API keys least of all).

export interface NotificationSettings {
  newBid: boolean;
  lotEnding: boolean;
  lotSold: boolean;
  emailDigest: boolean;
}

export interface PlatformConnection {
  enabled: boolean;
  /** As typed; kept while the platform is switched off. */
  apiKey: string;
}

export type PlatformConnections = Readonly<Record<Platform, PlatformConnection>>;

export const DEFAULT_NOTIFICATIONS: NotificationSettings = {
  newBid: true,
  lotEnding: true,
  lotSold: true,
  emailDigest: false,
};

const ENABLED_AT_FIRST: ReadonlySet<Platform> = new Set(["WHATNOT", "HIBID", "PELLORA"]);

export function defaultConnections(): PlatformConnections {
  return Object.fromEntries(
    PLATFORM_ORDER.map((platform) => [platform, { enabled: ENABLED_AT_FIRST.has(platform), apiKey: "" }]),
  ) as Record<Platform, PlatformConnection>;
}

export function toggleNotification(settings: NotificationSettings, flag: keyof NotificationSettings): NotificationSettings {
  return { ...settings, [flag]: !settings[flag] };
}

export function togglePlatform(connections: PlatformConnections, platform: Platform): PlatformConnections {
  const connection = connections[platform];
  return { ...connections, [platform]: { ...connection, enabled: !connection.enabled } };
}

export function setApiKey(connections: PlatformConnections, platform: Platform, apiKey: string): PlatformConnections {
  return { ...connections, [platform]: { ...connections[platform], apiKey } };
}

/** "Other" has no API to connect to, so it never asks for a key. */
export function showsApiKeyField(platform: Platform, connection: PlatformConnection): boolean {
  return connection.enabled && platform !== "OTHER";
}
