// Stand-in until the page itself is built.
export function LotsPage() {
  return (
    <header className="mb-8">
      <h1 className="text-3xl font-bold text-text-primary">Auction Lots</h1>
      <p className="text-text-secondary mt-1">Manage your auction lots across all platforms</p>
    </header>
  );
}
