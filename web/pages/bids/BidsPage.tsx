// Stand-in until the page itself is built.
export function BidsPage() {
  return (
    <header className="mb-8">
      <h1 className="text-3xl font-bold text-text-primary">Bids</h1>
      <p className="text-text-secondary mt-1">Track and manage bidding activity across all platforms</p>
    </header>
  );
}
