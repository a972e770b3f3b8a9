import type { LucideIcon } from "../icons";
import { FADE_IN } from "../motion";
import { motion } from "../motion/elements";

export interface EmptyStateProps {
  icon: LucideIcon;
  title: string;
}

/** What a filtered list shows when nothing passes its filters. */
export function EmptyState({ icon: Icon, title }: EmptyStateProps) {
  return (
    <motion.div {...FADE_IN} className="text-center py-16">
      <Icon className="h-16 w-16 text-text-muted mx-auto mb-4" />
      <h3 className="text-text-primary text-xl font-medium mb-2">{title}</h3>
      <p className="text-text-secondary">Try adjusting your filters</p>
    </motion.div>
  );
}
