import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { HTML_DOCUMENT, json, stubFetch } from "../../testing/stubFetch";
import { BidsPage } from "./BidsPage";

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
});

/** The four summary figures, by title. */
function summary() {
  return Object.fromEntries(
    ["Total Bids", "Winning Bids", "Auto Bids", "Highest Bid"].map((title) => [
      title,
      screen.getByText(title).nextElementSibling?.textContent,
    ]),
  );
}

const SAMPLE_SUMMARY = { "Total Bids": "5", "Winning Bids": "3", "Auto Bids": "2", "Highest Bid": "$1,200.00" };

/** Bidder names of the body rows, leaving out rows on their way out (the presence group makes them inert). */
const shownBidders = () =>
  screen
    .queryAllByRole("row")
    .slice(1)
    .filter((row) => !row.hasAttribute("inert"))
    .map((row) => within(row).getAllByRole("paragraph")[0].textContent);

/** Renders the page with the given answers; tests wait for what each answer leads to. */
async function renderPage(...answers: Parameters<typeof stubFetch>) {
  const fetchStub = stubFetch(...answers);
  render(<BidsPage />);
  await vi.waitFor(() => expect(fetchStub).toHaveBeenCalledTimes(1));
  return fetchStub;
}

describe("BidsPage", () => {
  it("asks for the bids once and falls back to the samples, logging the failure", async () => {
    const fetchStub = await renderPage(HTML_DOCUMENT);
    expect(fetchStub.mock.calls[0][0]).toBe("/api/bids");
    await vi.waitFor(() => expect(console.error).toHaveBeenCalledWith("Failed to fetch bids:", expect.any(SyntaxError)));
    expect(console.error).toHaveBeenCalledTimes(1);
    expect(summary()).toEqual(SAMPLE_SUMMARY);
    expect(shownBidders()).toEqual(["TechReseller Pro", "ElectronicsHub", "GameDealsUSA", "ValueFinds", "BulkBuyer Inc"]);
  });

  it("filters the rows by search and platform while the summary keeps describing every bid", async () => {
    const user = userEvent.setup();
    await renderPage(json([]));
    await user.type(screen.getByPlaceholderText("Search bids by bidder or lot..."), "buyer");
    expect(shownBidders()).toEqual(["TechReseller Pro", "ElectronicsHub", "BulkBuyer Inc"]);
    expect(summary()).toEqual(SAMPLE_SUMMARY);

    await user.clear(screen.getByPlaceholderText("Search bids by bidder or lot..."));
    await user.click(screen.getByRole("button", { name: "Filters" }));
    await user.selectOptions(screen.getByLabelText("Platform"), "PROXIBID");
    expect(shownBidders()).toEqual([]);
    // Shown once the (empty) answer has settled.
    expect(await screen.findByText("No bids found")).toBeInTheDocument();
    expect(screen.getByText("Try adjusting your filters")).toBeInTheDocument();
    expect(screen.getByRole("columnheader", { name: "Bidder" })).toBeInTheDocument();
    expect(summary()).toEqual(SAMPLE_SUMMARY);
  });

  it("holds back the empty state until the request has settled", async () => {
    const user = userEvent.setup();
    vi.stubGlobal("fetch", vi.fn(() => new Promise(() => {})));
    render(<BidsPage />);
    await user.type(screen.getByPlaceholderText("Search bids by bidder or lot..."), "zzz");
    expect(shownBidders()).toEqual([]);
    expect(screen.queryByText("No bids found")).not.toBeInTheDocument();
  });

  it("a fetched list of one bid replaces the samples, summary included", async () => {
    await renderPage(
      json([{ id: "b1", lotId: "AL-1", bidderId: "solo", bidderName: "", platform: "OTHER", amount: 99, bidAt: "2026-02-09T10:00:00Z", isWinning: false, isAutoBid: false }]),
    );
    await vi.waitFor(() => expect(shownBidders()).toEqual(["solo"]));
    expect(summary()).toEqual({ "Total Bids": "1", "Winning Bids": "0", "Auto Bids": "0", "Highest Bid": "$99.00" });
  });

  it("closing the filter panel keeps the platform filter and returns the button to secondary", async () => {
    const user = userEvent.setup();
    await renderPage(json([]));
    const filters = screen.getByRole("button", { name: "Filters" });
    expect(filters).toHaveClass("bg-dark-tertiary");
    await user.click(filters);
    expect(filters).toHaveClass("bg-nv-yellow");
    await user.selectOptions(screen.getByLabelText("Platform"), "PELLORA");
    await user.click(filters);
    await vi.waitFor(() => expect(screen.queryByLabelText("Platform")).not.toBeInTheDocument());
    expect(filters).toHaveClass("bg-dark-tertiary");
    expect(shownBidders()).toEqual(["GameDealsUSA", "ValueFinds"]);
  });

  it("the table marks outbid bids, the cards leave that place empty, and switching keeps the filters", async () => {
    const user = userEvent.setup();
    await renderPage(json([]));
    await user.type(screen.getByPlaceholderText("Search bids by bidder or lot..."), "0015");
    expect(screen.getAllByText("Outbid")).toHaveLength(1);
    expect(screen.getAllByText("Winning")).toHaveLength(1);

    await user.click(screen.getByRole("button", { name: "Cards" }));
    expect(screen.queryByRole("table")).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Cards" })).toHaveClass("bg-nv-yellow", "text-black");
    expect(screen.getByPlaceholderText("Search bids by bidder or lot...")).toHaveValue("0015");
    expect(screen.getByText("GameDealsUSA")).toBeInTheDocument();
    expect(screen.getByText("ValueFinds")).toBeInTheDocument();
    expect(screen.queryByText("TechReseller Pro")).not.toBeInTheDocument();
    expect(screen.queryByText("Outbid")).not.toBeInTheDocument();
    expect(screen.getAllByText("Winning")).toHaveLength(1);
  });

  it("tags the automatic bids and colours each badge with its platform's text", async () => {
    await renderPage(json([]));
    const autoRows = screen.getAllByText("Auto").map((tag) => tag.closest("tr")!);
    expect(autoRows.map((row) => within(row).getAllByRole("paragraph")[1].textContent)).toEqual(["buyer456", "buyer999"]);
    const badge = within(autoRows[0]).getByText("Whatnot");
    expect(badge).toHaveClass("text-purple-400");
    expect(badge).not.toHaveClass("text-white");
  });
});
