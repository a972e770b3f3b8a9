import { mergeClasses } from "../mergeClasses";

export interface ProgressBarProps {
  /** Percent done, 0 to 100. */
  value: number;
  /** Names the bar for assistive technology, e.g. "Adding photos". */
  label: string;
  className?: string;
}

/** How far a long task has come, as a filling bar in the brand colour. */
export function ProgressBar({ value, label, className }: ProgressBarProps) {
  const percent = Math.round(Math.min(100, Math.max(0, value)));
  return (
    <div
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
      className={mergeClasses("h-2 w-full overflow-hidden rounded-full bg-bg-tertiary", className)}
    >
      <div className="h-full rounded-full bg-nv-yellow transition-[width] duration-200" style={{ width: `${percent}%` }} />
    </div>
  );
}
