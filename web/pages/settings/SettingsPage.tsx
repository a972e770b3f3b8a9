// Stand-in until the page itself is built.
export function SettingsPage() {
  return (
    <header className="mb-8">
      <h1 className="text-3xl font-bold text-text-primary">Settings</h1>
      <p className="text-text-secondary mt-1">Configure Gavelry preferences</p>
    </header>
  );
}
