import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./styles/index.css";
import { MotionFeatures } from "./ui/motion/MotionFeatures";
import { AppRouter } from "./router";
import { StoreModeProvider, readStoreMode } from "./data";

// Read once, before the first render: the host writes it into the head.
const store = readStoreMode(document);

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <StoreModeProvider store={store}>
      <MotionFeatures>
        <AppRouter />
      </MotionFeatures>
    </StoreModeProvider>
  </StrictMode>,
);
