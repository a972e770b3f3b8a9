// Stand-in until the page itself is built.
export function SchedulePage() {
  return (
    <header className="mb-8">
      <h1 className="text-3xl font-bold text-text-primary">Schedule</h1>
      <p className="text-text-secondary mt-1">View and manage scheduled auction lots</p>
    </header>
  );
}
