import type { Lot } from "../../domain";

const DAY_MS = 86_400_000;

/**
 * The four lots shown while the backend yields none. Built from `now` at
 * every render, so the live lot starts this minute and the scheduled one a
 * day later.
 */
export function buildSampleLots(now: Date): Lot[] {
  const at = now.toISOString();
  const tomorrow = new Date(now.getTime() + DAY_MS).toISOString();
  return [
    {
      id: "1",
      lotId: "AL-20260209-0001",
      platform: "WHATNOT",
      status: "LIVE",
      title: "Mixed Electronics Pallet - 50 Items",
      description: "Assorted consumer electronics including tablets, headphones, and smart devices",
      itemCount: 50,
      startingPrice: 100,
      currentBid: 285,
      bidCount: 12,
      scheduledAt: at,
      createdAt: at,
      updatedAt: at,
    },
    {
      id: "2",
      lotId: "AL-20260209-0002",
      platform: "HIBID",
      status: "SCHEDULED",
      title: "Premium Apple Products Lot",
      description: "iPhones, iPads, and MacBooks - Various conditions",
      itemCount: 25,
      startingPrice: 500,
      reservePrice: 800,
      bidCount: 0,
      scheduledAt: tomorrow,
      createdAt: at,
      updatedAt: at,
    },
    {
      id: "3",
      lotId: "AL-20260208-0015",
      platform: "PELLORA",
      status: "SOLD",
      title: "Gaming Console Bundle",
      description: "PS5, Xbox Series X, and Nintendo Switch units",
      itemCount: 10,
      startingPrice: 200,
      currentBid: 450,
      winningBid: 450,
      winnerName: "GameDealsUSA",
      bidCount: 8,
      createdAt: at,
      updatedAt: at,
    },
    {
      id: "4",
      lotId: "AL-20260208-0016",
      platform: "PROXIBID",
      status: "DRAFT",
      title: "Refurbished Laptop Lot",
      description: "Dell, HP, and Lenovo laptops - All tested working",
      itemCount: 15,
      startingPrice: 300,
      bidCount: 0,
      createdAt: at,
      updatedAt: at,
    },
  ];
}
