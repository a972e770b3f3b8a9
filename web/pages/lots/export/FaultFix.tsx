import { useId, useState } from "react";
import { Button, PLAIN_FIELD_CLASSES, mergeClasses } from "../../../ui";
import type { PlatformChoice } from "../../../data/store";

// The review's own controls for a fault: a value typed (or picked from the
// platform's list) and kept at once, or one of two ways out of a reserve
// the file cannot carry.

export interface ValueFixProps {
  /** The field's accessible name: "Category for Silver Coins". */
  label: string;
  initial?: string;
  choices: readonly PlatformChoice[];
  buttonText: string;
  /** Keeps the value; the review checks the lots again once it resolves. */
  onSave: (value: string) => Promise<void>;
}

export function ValueFix({ label, initial = "", choices, buttonText, onSave }: ValueFixProps) {
  const [value, setValue] = useState(initial);
  const [saving, setSaving] = useState(false);
  const listId = useId();
  return (
    <form
      className="mt-1 flex items-center gap-2"
      onSubmit={async (event) => {
        event.preventDefault();
        setSaving(true);
        await onSave(value);
        setSaving(false);
      }}
    >
      <input
        aria-label={label}
        list={choices.length > 0 ? listId : undefined}
        value={value}
        placeholder={choices.length > 0 ? "Pick from the list" : undefined}
        onChange={(event) => setValue(event.target.value)}
        className={mergeClasses(PLAIN_FIELD_CLASSES, "min-w-0 flex-1 px-2 py-1 text-xs")}
      />
      {choices.length > 0 && (
        <datalist id={listId}>
          {choices.map((choice) => (
            <option key={choice.value} value={choice.value} label={choice.label === choice.value ? undefined : choice.label} />
          ))}
        </datalist>
      )}
      <Button type="submit" size="sm" variant="secondary" loading={saving} disabled={value.trim() === ""}>
        {buttonText}
      </Button>
    </form>
  );
}

export interface ReserveFixProps {
  platformLabel: string;
  lotTitle: string;
  onClear: () => Promise<void>;
  onKeepOff: () => Promise<void>;
}

/** A reserve the platform's file has no column for: cleared on the lot, or kept off this platform alone. */
export function ReserveFix({ platformLabel, lotTitle, onClear, onKeepOff }: ReserveFixProps) {
  const [busy, setBusy] = useState<"clear" | "keep" | null>(null);
  const run = async (which: "clear" | "keep", action: () => Promise<void>) => {
    setBusy(which);
    await action();
    setBusy(null);
  };
  return (
    <div className="mt-1 flex gap-2">
      <Button size="sm" variant="secondary" aria-label={`Clear the reserve of ${lotTitle}`} loading={busy === "clear"} disabled={busy !== null} onClick={() => void run("clear", onClear)}>
        Clear reserve
      </Button>
      <Button
        size="sm"
        variant="secondary"
        aria-label={`Keep the reserve of ${lotTitle} off ${platformLabel}`}
        loading={busy === "keep"}
        disabled={busy !== null}
        onClick={() => void run("keep", onKeepOff)}
      >
        Keep off {platformLabel}
      </Button>
    </div>
  );
}
