// Stand-in until the page itself is built.
export function DashboardPage() {
  return (
    <header className="mb-8">
      <h1 className="text-3xl font-bold text-text-primary">Dashboard</h1>
      <p className="text-text-secondary mt-1">Auction lot management and bidding overview</p>
    </header>
  );
}
