import { mergeClasses } from "../../ui";
import { ANALYTICS_RANGES, type AnalyticsRange } from "./analyticsPeriods";

export interface PeriodSelectorProps {
  value: AnalyticsRange;
  onChange: (range: AnalyticsRange) => void;
}

export function PeriodSelector({ value, onChange }: PeriodSelectorProps) {
  return (
    <div className="flex bg-bg-tertiary border border-border rounded-lg overflow-hidden">
      {ANALYTICS_RANGES.map((range) => (
        <button
          key={range.value}
          type="button"
          aria-pressed={range.value === value}
          onClick={() => onChange(range.value)}
          className={mergeClasses(
            "px-4 py-2 text-sm font-medium transition-all duration-200",
            range.value === value ? "bg-nv-yellow text-black" : "text-text-secondary hover:text-text-primary",
          )}
        >
          {range.text}
        </button>
      ))}
    </div>
  );
}
