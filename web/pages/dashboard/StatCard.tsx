import { BorderBeam, TiltCardBody, TiltCardContainer, TiltCardItem, mergeClasses } from "../../ui";
import { TrendingUp, type LucideIcon } from "../../ui/icons";

export interface StatCardProps {
  title: string;
  value: string | number;
  icon: LucideIcon;
  trend?: string;
  /** A text-colour utility for the value and the icon tile. */
  color?: string;
  /** Circles the card with a light streak. */
  isLive?: boolean;
}

/** One headline figure on a tilting card. */
export function StatCard({ title, value, icon: Icon, trend, color = "text-nv-yellow", isLive = false }: StatCardProps) {
  return (
    // The tilting box fills the grid column; left to its content width the
    // four cards would come out in four different widths.
    <TiltCardContainer containerClassName="py-2" className="w-full">
      <TiltCardBody className="relative bg-bg-card border border-border rounded-xl p-6 hover:border-border-light transition-colors w-full">
        {isLive && <BorderBeam size={120} duration={8} colorFrom="#22c55e" colorTo="#F1C40F" />}
        {/* Full width so the icon tile sits at the right edge. */}
        <TiltCardItem translateZ={20} className="w-full flex items-start justify-between">
          <div>
            <p className="text-text-secondary text-sm">{title}</p>
            <p className={mergeClasses("text-3xl font-bold mt-1", color)}>{value}</p>
            {trend !== undefined && (
              <p className="text-text-muted text-xs mt-2 flex items-center gap-1">
                <TrendingUp className="h-3 w-3 text-success" />
                {trend}
              </p>
            )}
          </div>
          <TiltCardItem translateZ={40} className={mergeClasses("p-3 rounded-lg bg-bg-tertiary", color)}>
            <Icon className="h-6 w-6" />
          </TiltCardItem>
        </TiltCardItem>
      </TiltCardBody>
    </TiltCardContainer>
  );
}
