import type { ReactNode } from "react";
import { Label } from "./Label";

export interface FormFieldProps {
  /** The control's id, which the label and the message point at. */
  id: string;
  label: string;
  /** Why the value was refused, by the backend or by the form before sending; shown under the control. */
  error?: string;
  children: ReactNode;
}

/** A caption above a control and, when the value was refused, the reason below it. */
export function FormField({ id, label, error, children }: FormFieldProps) {
  return (
    <div className="space-y-2">
      <Label htmlFor={id}>{label}</Label>
      {children}
      {error && (
        <p id={fieldErrorId(id)} className="text-error text-xs">
          {error}
        </p>
      )}
    </div>
  );
}

/** The id of a field's message, for the control's aria-describedby. */
export const fieldErrorId = (id: string) => `${id}-error`;

/** The props that tie a control to its field's message while there is one. */
export function errorProps(id: string, error: string | undefined) {
  return error ? { "aria-invalid": true, "aria-describedby": fieldErrorId(id) } : {};
}

/** The look of the plain controls (text area, drop-down, date-time) beside the glowing Input. */
export const PLAIN_FIELD_CLASSES =
  "w-full bg-bg-tertiary border border-border rounded-lg px-4 py-2 text-text-primary focus:outline-none focus:border-nv-yellow disabled:opacity-50 disabled:cursor-not-allowed";
