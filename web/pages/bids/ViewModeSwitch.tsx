import { mergeClasses } from "../../ui";
import { LayoutGrid, List, type LucideIcon } from "../../ui/icons";

export type BidsViewMode = "table" | "cards";

const MODES: readonly { mode: BidsViewMode; text: string; icon: LucideIcon }[] = [
  { mode: "table", text: "Table", icon: List },
  { mode: "cards", text: "Cards", icon: LayoutGrid },
];

export interface ViewModeSwitchProps {
  mode: BidsViewMode;
  onChange: (mode: BidsViewMode) => void;
}

export function ViewModeSwitch({ mode, onChange }: ViewModeSwitchProps) {
  return (
    <div className="flex bg-bg-tertiary border border-border rounded-lg overflow-hidden">
      {MODES.map(({ mode: option, text, icon: Icon }) => (
        <button
          key={option}
          type="button"
          aria-pressed={option === mode}
          onClick={() => onChange(option)}
          className={mergeClasses(
            "relative px-4 py-2 text-sm font-medium transition-all duration-200 flex items-center gap-2",
            option === mode ? "bg-nv-yellow text-black" : "text-text-secondary hover:text-text-primary",
          )}
        >
          <Icon className="h-4 w-4" />
          {text}
        </button>
      ))}
    </div>
  );
}
