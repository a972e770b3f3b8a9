import type { ReactNode } from "react";
import { Card, mergeClasses } from "../../ui";
import type { LucideIcon } from "../../ui/icons";

export interface BidSummaryCardProps {
  title: string;
  value: ReactNode;
  icon: LucideIcon;
  /** A text-colour utility for the value and the icon box. */
  color?: string;
}

export function BidSummaryCard({ title, value, icon: Icon, color = "text-nv-yellow" }: BidSummaryCardProps) {
  return (
    <Card className="p-4">
      <div className="flex items-center justify-between">
        <div>
          <p className="text-text-muted text-sm">{title}</p>
          <p className={mergeClasses("text-2xl font-bold mt-1", color)}>{value}</p>
        </div>
        <div className={mergeClasses("p-3 rounded-lg bg-bg-tertiary", color)}>
          <Icon className="h-5 w-5" />
        </div>
      </div>
    </Card>
  );
}
