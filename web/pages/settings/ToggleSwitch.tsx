import { motion } from "../../ui/motion/elements";
import { mergeClasses } from "../../ui";

export interface ToggleSwitchProps {
  label: string;
  description?: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
  /** Names the switch for assistive technology when the visible label is empty. */
  ariaLabel?: string;
}

const KNOB_SPRING = { type: "spring", stiffness: 500, damping: 30 } as const;

/** A labelled on/off switch; only the switch itself reacts to presses. */
export function ToggleSwitch({ label, description, checked, onChange, ariaLabel }: ToggleSwitchProps) {
  return (
    <div className="flex items-center justify-between py-3">
      <div>
        <p className="text-text-primary font-medium">{label}</p>
        {description !== undefined && <p className="text-text-muted text-sm">{description}</p>}
      </div>
      <button
        type="button"
        role="switch"
        aria-checked={checked}
        aria-label={ariaLabel ?? label}
        onClick={() => onChange(!checked)}
        className={mergeClasses("relative w-12 h-6 rounded-full transition-colors", checked ? "bg-nv-yellow" : "bg-bg-tertiary")}
      >
        <motion.span
          initial={false}
          animate={{ left: checked ? 24 : 2 }}
          transition={KNOB_SPRING}
          className="absolute top-1 w-4 h-4 rounded-full bg-white shadow"
        />
      </button>
    </div>
  );
}
