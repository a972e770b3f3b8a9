import type { ReactNode } from "react";
import { mergeClasses } from "../mergeClasses";
import { SpotlightSurface } from "./SpotlightSurface";

export interface CardProps {
  children?: ReactNode;
  className?: string;
}

/** A bordered dark panel with the pointer spotlight; callers add padding and placement. */
export function Card({ children, className }: CardProps) {
  return (
    <SpotlightSurface className={mergeClasses("rounded-xl border border-border bg-dark-card", className)}>
      {children}
    </SpotlightSurface>
  );
}
