import type { ReactNode } from "react";
import type { LucideIcon } from "../icons";
import { FADE_IN } from "../motion";
import { motion } from "../motion/elements";

export interface EmptyStateProps {
  icon: LucideIcon;
  title: string;
  /** The hint below the title; a filtered list's by default. */
  line?: string;
  /** The next step, e.g. a button that creates the first record. */
  children?: ReactNode;
}

/** What a list shows when it has nothing to show. */
export function EmptyState({ icon: Icon, title, line = "Try adjusting your filters", children }: EmptyStateProps) {
  return (
    <motion.div {...FADE_IN} className="text-center py-16">
      <Icon className="h-16 w-16 text-text-muted mx-auto mb-4" />
      <h2 className="text-text-primary text-xl font-medium mb-2">{title}</h2>
      <p className="text-text-secondary">{line}</p>
      {children !== undefined && <div className="mt-6 flex justify-center">{children}</div>}
    </motion.div>
  );
}
