import type { ReactNode } from "react";
import { Card } from "../../ui";
import type { LucideIcon } from "../../ui/icons";

export interface SettingsSectionProps {
  title: string;
  description: string;
  icon: LucideIcon;
  children?: ReactNode;
}

export function SettingsSection({ title, description, icon: Icon, children }: SettingsSectionProps) {
  return (
    <Card className="p-6">
      <div className="flex items-start gap-4 mb-6">
        <div className="p-3 rounded-lg bg-bg-tertiary text-nv-yellow">
          <Icon className="h-5 w-5" />
        </div>
        <div>
          <h2 className="text-lg font-semibold text-text-primary">{title}</h2>
          <p className="text-text-secondary text-sm">{description}</p>
        </div>
      </div>
      {children}
    </Card>
  );
}
