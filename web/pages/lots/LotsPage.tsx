import { useInStoreMode } from "../../data";
import { DemoLotsPage } from "./DemoLotsPage";
import { StoreLotsPage } from "./StoreLotsPage";

/**
 * The lots on every platform as a grid of cards, narrowed by search text,
 * status and platform, with the form that creates a new lot.
 */
export function LotsPage() {
  return useInStoreMode() ? <StoreLotsPage /> : <DemoLotsPage />;
}
