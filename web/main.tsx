import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./styles/index.css";
import { MotionFeatures } from "./ui/motion/MotionFeatures";
import { AppRouter } from "./router";

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <MotionFeatures>
      <AppRouter />
    </MotionFeatures>
  </StrictMode>,
);
