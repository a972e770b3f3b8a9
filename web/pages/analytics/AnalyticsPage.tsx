// Stand-in until the page itself is built.
export function AnalyticsPage() {
  return (
    <header className="mb-8">
      <h1 className="text-3xl font-bold text-text-primary">Analytics</h1>
      <p className="text-text-secondary mt-1">Performance insights and auction metrics</p>
    </header>
  );
}
