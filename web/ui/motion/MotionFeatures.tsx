import type { ReactNode } from "react";
import { LazyMotion, domAnimation } from "motion/react-sync";

/** Gives every motion element below it animations, hover and tap gestures. */
export function MotionFeatures({ children }: { children: ReactNode }) {
  return <LazyMotion features={domAnimation}>{children}</LazyMotion>;
}
