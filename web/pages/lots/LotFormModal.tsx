import { useState, type FormEvent, type ReactNode } from "react";
import { Button, FailureNotice, FormField, Input, Modal, PLAIN_FIELD_CLASSES, errorProps, mergeClasses } from "../../ui";
import { STORE_PLATFORM_LABELS, type FieldRefusals, type StorePlatform } from "../../domain";
import type { LotFormFields } from "./lotForm";
import { useFieldRefusals } from "./useFieldRefusals";

/** What the form gives the fields it shows under its own: their values, a way to change them and the refusals. */
export interface LotFormState<F> {
  fields: F;
  change: (changes: Partial<F>) => void;
  fieldErrors: Readonly<Record<string, string>>;
  /** As the form's own: an auction under way or over. */
  basicsOnly: boolean;
}

/** `F` is the mode's fields: the demo's LotFormFields, or a store's with its listings. */
export interface LotFormModalProps<F extends LotFormFields<StorePlatform>> {
  isOpen: boolean;
  heading: string;
  submitText: string;
  initial: F;
  /** The platforms the mode knows, in its order. */
  platformOrder: readonly F["platform"][];
  /** Offers the item count (store mode). */
  withItemCount?: boolean;
  /** Only title, description and item count may change (an auction under way or over). */
  basicsOnly?: boolean;
  /** The save is under way: the submit button spins and takes no presses. */
  busy?: boolean;
  /** Why the last save failed, and the backend's word on each field. */
  failure?: string;
  fieldErrors?: Readonly<Record<string, string>>;
  /** The fields' refusals before anything is sent (store mode); the form submits only when there are none. */
  check?: (fields: F) => FieldRefusals;
  onClose: () => void;
  onSubmit: (fields: F) => void;
  /** More fields under the form's own (a store lot's terms and listings). */
  moreFields?: (form: LotFormState<F>) => ReactNode;
  /** Shown under the fields, above the buttons (a store lot's photos). */
  children?: ReactNode;
  /** Makes the dialog take dropped files, as `Modal` does. */
  onDropFiles?: (files: File[]) => void;
  dropText?: string;
}

/**
 * The lot form in the modal. The browser's own validation guards the
 * submit, and `check` when given; what happens next (close at once, or wait
 * for the backend) is the caller's. Its fields start from `initial` each
 * time it is mounted.
 */
export function LotFormModal<F extends LotFormFields<StorePlatform>>({
  isOpen,
  heading,
  submitText,
  initial,
  platformOrder,
  withItemCount = false,
  basicsOnly = false,
  busy = false,
  failure,
  fieldErrors: storeErrors = {},
  check,
  onClose,
  onSubmit,
  moreFields,
  children,
  onDropFiles,
  dropText,
}: LotFormModalProps<F>) {
  const [fields, setFields] = useState<F>(initial);
  const { fieldErrors, passes } = useFieldRefusals(storeErrors);
  const change = (changes: Partial<F>) => setFields((before) => ({ ...before, ...changes }));

  const bind = <K extends keyof LotFormFields>(name: K) => ({
    id: name,
    value: fields[name],
    onChange: (event: { target: { value: string } }) => change({ [name]: event.target.value } as Partial<F>),
    ...errorProps(name, fieldErrors[name]),
  });

  function handleSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (check && !passes(check(fields))) return;
    onSubmit(fields);
  }

  return (
    <Modal isOpen={isOpen} onClose={onClose} title={heading} className="max-w-lg" onDropFiles={onDropFiles} dropText={dropText}>
      <form onSubmit={handleSubmit} className="space-y-4">
        {failure && <FailureNotice message={failure} />}
        {basicsOnly && (
          <p className="text-text-muted text-sm">
            The auction has begun: its platform, prices, date and terms of sale are fixed.
          </p>
        )}
        <FormField id="title" label="Title" error={fieldErrors.title}>
          <Input type="text" required placeholder="Enter lot title..." {...bind("title")} />
        </FormField>
        <FormField id="description" label="Description" error={fieldErrors.description}>
          <textarea
            placeholder="Enter lot description..."
            className={mergeClasses(PLAIN_FIELD_CLASSES, "resize-none h-20")}
            {...bind("description")}
          />
        </FormField>
        <FormField id="platform" label="Platform" error={fieldErrors.platform}>
          <select className={PLAIN_FIELD_CLASSES} disabled={basicsOnly} {...bind("platform")}>
            {platformOrder.map((platform) => (
              <option key={platform} value={platform}>
                {STORE_PLATFORM_LABELS[platform]}
              </option>
            ))}
          </select>
        </FormField>
        <div className="grid grid-cols-2 gap-4">
          <FormField id="startingPrice" label="Starting Price" error={fieldErrors.startingPrice}>
            <Input type="number" step="0.01" required placeholder="0.00" disabled={basicsOnly} {...bind("startingPrice")} />
          </FormField>
          <FormField id="reservePrice" label="Reserve Price" error={fieldErrors.reservePrice}>
            <Input type="number" step="0.01" placeholder="Optional" disabled={basicsOnly} {...bind("reservePrice")} />
          </FormField>
        </div>
        <div className={withItemCount ? "grid grid-cols-2 gap-4" : undefined}>
          <FormField id="scheduledAt" label="Scheduled At" error={fieldErrors.scheduledAt}>
            <input type="datetime-local" className={PLAIN_FIELD_CLASSES} disabled={basicsOnly} {...bind("scheduledAt")} />
          </FormField>
          {withItemCount && (
            <FormField id="itemCount" label="Item Count" error={fieldErrors.itemCount}>
              <Input type="number" min="1" step="1" placeholder="1" {...bind("itemCount")} />
            </FormField>
          )}
        </div>
        {moreFields?.({ fields, change, fieldErrors, basicsOnly })}
        {children}
        <div className="flex gap-3 pt-4">
          <Button type="button" variant="secondary" className="flex-1" onClick={onClose}>
            Cancel
          </Button>
          <Button type="submit" variant="primary" className="flex-1" loading={busy}>
            {submitText}
          </Button>
        </div>
      </form>
    </Modal>
  );
}
