import { useId } from "react";
import { ALL, type FilterChoice } from "../../domain";

export interface FilterSelectProps<T extends string> {
  label: string;
  /** The text of the first choice, the one that filters nothing. */
  allLabel: string;
  order: readonly T[];
  labels: Readonly<Record<T, string>>;
  value: FilterChoice<T>;
  onChange: (value: FilterChoice<T>) => void;
}

/** A captioned drop-down over one enumeration, "all" first, for the filter panels. */
export function FilterSelect<T extends string>({ label, allLabel, order, labels, value, onChange }: FilterSelectProps<T>) {
  const id = useId();
  return (
    <div>
      <label htmlFor={id} className="block text-text-muted text-xs mb-1">
        {label}
      </label>
      <select
        id={id}
        value={value}
        onChange={(event) => onChange(event.target.value as FilterChoice<T>)}
        className="w-full bg-bg-tertiary border border-border rounded-lg px-3 py-2 text-text-primary text-sm focus:outline-none focus:border-nv-yellow"
      >
        <option value={ALL}>{allLabel}</option>
        {order.map((choice) => (
          <option key={choice} value={choice}>
            {labels[choice]}
          </option>
        ))}
      </select>
    </div>
  );
}
