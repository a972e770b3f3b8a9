export function AppRouter() {
  return (
    <main className="flex h-screen items-center justify-center bg-[#0a0a0a] text-white">
      <h1 className="text-2xl font-semibold">Gavelry</h1>
    </main>
  );
}
