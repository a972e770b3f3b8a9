import { render } from "@testing-library/react";
import type { ReactElement } from "react";
import { MemoryRouter } from "react-router";
import { StoreModeProvider } from "../data";

/** Renders `ui` as the document does when a store stands behind "/api". */
export function renderInStore(ui: ReactElement, { state }: { state?: unknown } = {}) {
  return render(
    <StoreModeProvider store="sqlite">
      <MemoryRouter initialEntries={[{ pathname: "/", state }]}>{ui}</MemoryRouter>
    </StoreModeProvider>,
  );
}
