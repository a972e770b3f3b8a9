import type { ReactNode } from "react";
import type { LucideIcon } from "../../ui/icons";

export interface EmptyListPlaceholderProps {
  icon: LucideIcon;
  text: string;
  /** A next step beside the text. */
  action?: ReactNode;
}

/** Stands in a recent-activity list that has nothing to show. */
export function EmptyListPlaceholder({ icon: Icon, text, action }: EmptyListPlaceholderProps) {
  return (
    <div className="flex items-center justify-center h-32 text-text-muted text-sm">
      <Icon className="h-5 w-5 mr-2" />
      {text}
      {action !== undefined && <span className="ml-4">{action}</span>}
    </div>
  );
}
