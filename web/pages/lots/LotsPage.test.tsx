import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Lot } from "../../domain";
import { HTML_DOCUMENT, json, stubFetch } from "../../testing/stubFetch";
import { LotsPage } from "./LotsPage";

const lot = (id: string, changes: Partial<Lot> = {}): Lot => ({
  id,
  lotId: `AL-20260301-00${id}`,
  platform: "OTHER",
  title: `Backend lot ${id}`,
  itemCount: 1,
  startingPrice: 5,
  bidCount: 0,
  status: "DRAFT",
  createdAt: "2026-03-01T10:00:00.000Z",
  updatedAt: "2026-03-01T10:00:00.000Z",
  ...changes,
});

// Card titles are level-2 headings, as are the empty state's and the dialog's.
const cardTitles = () =>
  screen
    .queryAllByRole("heading", { level: 2 })
    .filter((heading) => heading.closest(".group") !== null)
    .map((heading) => heading.textContent);
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

describe("LotsPage", () => {
  it("shows the four samples while the first request is out, and holds back the empty state", async () => {
    let answer: (response: Response) => void = () => {};
    vi.stubGlobal("fetch", vi.fn(() => new Promise<Response>((resolve) => (answer = resolve))));
    render(<LotsPage />);
    expect(cardTitles()).toEqual([
      "Mixed Electronics Pallet - 50 Items",
      "Premium Apple Products Lot",
      "Gaming Console Bundle",
      "Refurbished Laptop Lot",
    ]);

    await userEvent.type(screen.getByPlaceholderText("Search lots..."), "nothing like it");
    expect(cardTitles()).toEqual([]);
    expect(screen.queryByText("No lots found")).toBeNull();

    await act(async () => answer(new Response("[]", { status: 200 })));
    expect(await screen.findByText("No lots found")).toBeInTheDocument();
    expect(screen.getByText("Try adjusting your filters")).toBeInTheDocument();
  });

  it("asks with each filter change, filters the samples too, and never asks for the search text", async () => {
    const fetchStub = stubFetch(HTML_DOCUMENT, HTML_DOCUMENT, HTML_DOCUMENT);
    const user = userEvent.setup();
    render(<LotsPage />);
    await settle();

    await user.type(screen.getByPlaceholderText("Search lots..."), "lot");
    await user.click(screen.getByRole("button", { name: "Filters" }));
    await user.selectOptions(screen.getByLabelText("Status"), "SCHEDULED");
    await settle();
    expect(cardTitles()).toEqual(["Premium Apple Products Lot"]);

    await user.selectOptions(screen.getByLabelText("Platform"), "PROXIBID");
    await settle();
    expect(cardTitles()).toEqual([]);
    expect(screen.getByText("No lots found")).toBeInTheDocument();

    expect(fetchStub.mock.calls.map((call) => call[0])).toEqual([
      "/api/lots?",
      "/api/lots?status=SCHEDULED",
      "/api/lots?status=SCHEDULED&platform=PROXIBID",
    ]);
    expect(consoleError).toHaveBeenCalledTimes(3);
    expect(consoleError).toHaveBeenCalledWith("Failed to fetch lots:", expect.any(SyntaxError));
  });

  it("closing the filter panel keeps the chosen filter in force", async () => {
    stubFetch(HTML_DOCUMENT, HTML_DOCUMENT);
    const user = userEvent.setup();
    render(<LotsPage />);
    const filters = screen.getByRole("button", { name: "Filters" });
    expect(filters).toHaveClass("bg-dark-tertiary");

    await user.click(filters);
    expect(filters).toHaveClass("bg-nv-yellow");
    await user.selectOptions(screen.getByLabelText("Status"), "SOLD");
    await user.click(filters);
    await waitFor(() => expect(screen.queryByLabelText("Status")).toBeNull());
    expect(filters).toHaveClass("bg-dark-tertiary");
    expect(cardTitles()).toEqual(["Gaming Console Bundle"]);
  });

  it("shows the backend's lots instead of the samples and puts a created lot first", async () => {
    const created = lot("9", { title: "Created lot" });
    const fetchStub = stubFetch(json([lot("1"), lot("2")]), json(created, 201));
    const user = userEvent.setup();
    render(<LotsPage />);
    await waitFor(() => expect(cardTitles()).toEqual(["Backend lot 1", "Backend lot 2"]));

    await user.click(screen.getByRole("button", { name: "Create Lot" }));
    await user.type(screen.getByLabelText("Title"), "Created lot");
    await user.type(screen.getByLabelText("Starting Price"), "7");
    await user.click(screen.getAllByRole("button", { name: "Create Lot" }).at(-1)!);

    expect(screen.queryByLabelText("Title")).toBeNull();
    await waitFor(() => expect(cardTitles()).toEqual(["Created lot", "Backend lot 1", "Backend lot 2"]));
    const [url, init] = fetchStub.mock.calls[1];
    expect([url, init?.method, init?.body]).toEqual([
      "/api/lots",
      "POST",
      '{"title":"Created lot","description":"","platform":"WHATNOT","startingPrice":7}',
    ]);
  });

  it("a failed create logs its text and leaves the samples", async () => {
    stubFetch(HTML_DOCUMENT, HTML_DOCUMENT);
    const user = userEvent.setup();
    render(<LotsPage />);
    await user.click(screen.getByRole("button", { name: "Create Lot" }));
    await user.type(screen.getByLabelText("Title"), "Doomed");
    await user.type(screen.getByLabelText("Starting Price"), "1");
    await user.click(screen.getAllByRole("button", { name: "Create Lot" }).at(-1)!);

    await waitFor(() => expect(consoleError).toHaveBeenCalledWith("Failed to create lot:", expect.any(SyntaxError)));
    expect(cardTitles()).toHaveLength(4);
  });

  it("reopening the form after Cancel starts from empty fields", async () => {
    stubFetch(HTML_DOCUMENT);
    const user = userEvent.setup();
    render(<LotsPage />);
    await user.click(screen.getByRole("button", { name: "Create Lot" }));
    await user.type(screen.getByLabelText("Title"), "Half typed");
    await user.selectOptions(screen.getByLabelText("Platform"), "OTHER");
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByLabelText("Title")).toBeNull();

    await user.click(screen.getByRole("button", { name: "Create Lot" }));
    expect(screen.getByLabelText("Title")).toHaveValue("");
    expect(screen.getByLabelText("Platform")).toHaveValue("WHATNOT");
  });

  it("logs a card's action with the lot and changes nothing else", async () => {
    const fetchStub = stubFetch(HTML_DOCUMENT);
    const consoleLog = vi.spyOn(console, "log").mockImplementation(() => {});
    const user = userEvent.setup();
    const { container } = render(<LotsPage />);
    await settle();
    const before = cardTitles();

    await user.click(container.querySelectorAll("button:has(svg.lucide-ellipsis-vertical)")[2] as HTMLElement);
    await user.click(screen.getByRole("menuitem", { name: "Edit" }));

    expect(consoleLog).toHaveBeenCalledExactlyOnceWith("Action: edit", expect.objectContaining({ id: "3" }));
    expect(cardTitles()).toEqual(before);
    expect(fetchStub).toHaveBeenCalledTimes(1);
  });
});
