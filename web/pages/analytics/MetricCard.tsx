import { TiltCardBody, TiltCardContainer, TiltCardItem, mergeClasses } from "../../ui";
import { ArrowDownRight, ArrowUpRight, type LucideIcon } from "../../ui/icons";
import { trendOf } from "./chartScale";

export interface MetricCardProps {
  title: string;
  value: string | number;
  /** Percentage change against the previous period. */
  change?: number;
  changeLabel?: string;
  icon: LucideIcon;
  /** A text-colour utility for the value and the icon box. */
  color?: string;
}

export function MetricCard({ title, value, change, changeLabel, icon: Icon, color = "text-nv-yellow" }: MetricCardProps) {
  return (
    // The tilting box would shrink to its content; the card fills its column.
    <TiltCardContainer containerClassName="py-2 w-full" className="w-full">
      <TiltCardBody className="bg-bg-card border border-border rounded-xl p-6 w-full">
        <TiltCardItem translateZ={15} className="w-full flex items-start justify-between mb-4">
          <TiltCardItem translateZ={25} className={mergeClasses("p-3 rounded-lg bg-bg-tertiary", color)}>
            <Icon className="h-5 w-5" />
          </TiltCardItem>
          {change !== undefined && <TrendMark change={change} />}
        </TiltCardItem>
        <TiltCardItem translateZ={10}>
          <p className="text-text-muted text-sm">{title}</p>
          <p className={mergeClasses("text-3xl font-bold mt-1", color)}>{value}</p>
          {changeLabel !== undefined && <p className="text-text-muted text-xs mt-2">{changeLabel}</p>}
        </TiltCardItem>
      </TiltCardBody>
    </TiltCardContainer>
  );
}

function TrendMark({ change }: { change: number }) {
  const trend = trendOf(change);
  const Arrow = trend.rising ? ArrowUpRight : ArrowDownRight;
  return (
    <div className={mergeClasses("flex items-center gap-1 text-sm", trend.rising ? "text-success" : "text-error")}>
      <Arrow className="h-4 w-4" />
      {trend.text}
    </div>
  );
}
