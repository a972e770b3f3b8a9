import { useId } from "react";
import { ALL, PLATFORM_LABELS, PLATFORM_ORDER, type FilterChoice, type Platform } from "../../frame";

export interface PlatformFilterFieldProps {
  value: FilterChoice<Platform>;
  onChange: (platform: FilterChoice<Platform>) => void;
}

export function PlatformFilterField({ value, onChange }: PlatformFilterFieldProps) {
  const id = useId();
  return (
    <div>
      <label htmlFor={id} className="block text-text-muted text-xs mb-1">
        Platform
      </label>
      <select
        id={id}
        value={value}
        onChange={(event) => onChange(event.target.value as FilterChoice<Platform>)}
        className="w-full bg-bg-tertiary border border-border rounded-lg px-3 py-2 text-text-primary text-sm focus:outline-none focus:border-nv-yellow"
      >
        <option value={ALL}>All Platforms</option>
        {PLATFORM_ORDER.map((platform) => (
          <option key={platform} value={platform}>
            {PLATFORM_LABELS[platform]}
          </option>
        ))}
      </select>
    </div>
  );
}
