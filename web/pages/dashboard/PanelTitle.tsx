import type { LucideIcon } from "../../ui/icons";

export interface PanelTitleProps {
  icon: LucideIcon;
  heading: string;
  line: string;
}

/** The icon, heading and explanatory line that open each dashboard panel. */
export function PanelTitle({ icon: Icon, heading, line }: PanelTitleProps) {
  return (
    <>
      <div className="flex items-center gap-2 mb-4">
        <Icon className="h-5 w-5 text-nv-yellow" />
        <h2 className="text-lg font-semibold text-text-primary">{heading}</h2>
      </div>
      <p className="text-text-muted text-sm mb-4">{line}</p>
    </>
  );
}
