import { BrowserRouter, Route, Routes } from "react-router";
import { AppLayout } from "./ui";
import { AnalyticsPage } from "./pages/analytics/AnalyticsPage";
import { BidsPage } from "./pages/bids/BidsPage";
import { DashboardPage } from "./pages/dashboard/DashboardPage";
import { LotsPage } from "./pages/lots/LotsPage";
import { SchedulePage } from "./pages/schedule/SchedulePage";
import { SettingsPage } from "./pages/settings/SettingsPage";

/**
 * The route table. A path outside it renders nothing at all (no layout, no
 * not-found page): the router only logs its no-match warning.
 */
export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<AppLayout />}>
        <Route index element={<DashboardPage />} />
        <Route path="lots" element={<LotsPage />} />
        <Route path="bids" element={<BidsPage />} />
        <Route path="schedule" element={<SchedulePage />} />
        <Route path="analytics" element={<AnalyticsPage />} />
        <Route path="settings" element={<SettingsPage />} />
      </Route>
    </Routes>
  );
}

/** Paths live in the URL's path part; navigation pushes history entries. */
export function AppRouter() {
  return (
    <BrowserRouter>
      <AppRoutes />
    </BrowserRouter>
  );
}
