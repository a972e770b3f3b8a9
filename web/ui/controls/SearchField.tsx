import { Search } from "../icons";

export interface SearchFieldProps {
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
}

/** The tool panels' search box: a text field with a magnifier inside its left edge. */
export function SearchField({ value, onChange, placeholder }: SearchFieldProps) {
  return (
    <div className="relative flex-1">
      <Search className="absolute left-3 top-1/2 -translate-y-1/2 h-5 w-5 text-text-muted" />
      <input
        type="text"
        value={value}
        onChange={(event) => onChange(event.target.value)}
        placeholder={placeholder}
        className="w-full bg-bg-tertiary border border-border rounded-lg pl-10 pr-4 py-2 text-text-primary focus:outline-none focus:border-nv-yellow"
      />
    </div>
  );
}
