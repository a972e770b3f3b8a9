import { Card, mergeClasses } from "../../ui";
import type { LucideIcon } from "../../ui/icons";

export interface TotalTileProps {
  icon: LucideIcon;
  /** A text-colour utility for the icon. */
  iconColor: string;
  caption: string;
  value: string;
}

export function TotalTile({ icon: Icon, iconColor, caption, value }: TotalTileProps) {
  return (
    <Card className="p-4 text-center">
      <Icon className={mergeClasses("h-6 w-6 mx-auto mb-2", iconColor)} />
      <p className="text-text-muted text-xs">{caption}</p>
      <p className="text-xl font-bold text-text-primary">{value}</p>
    </Card>
  );
}
