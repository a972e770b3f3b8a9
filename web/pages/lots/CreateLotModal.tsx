import { useState, type FormEvent, type ReactNode } from "react";
import { Button, Input, Label, Modal, mergeClasses } from "../../ui";
import { PLATFORM_LABELS, PLATFORM_ORDER } from "../../domain";
import type { CreateLotRequest } from "../../data";
import { EMPTY_CREATE_LOT_FIELDS, buildCreateLotRequest, type CreateLotFields } from "./createLotForm";

const PLAIN_FIELD =
  "w-full bg-bg-tertiary border border-border rounded-lg px-4 py-2 text-text-primary focus:outline-none focus:border-nv-yellow";

export interface CreateLotModalProps {
  isOpen: boolean;
  onClose: () => void;
  onSubmit: (request: CreateLotRequest) => void;
}

/**
 * The form for a new lot. The browser's own validation guards the submit;
 * the form then hands over the request and closes without waiting for the
 * backend. Its fields start empty each time it is mounted.
 */
export function CreateLotModal({ isOpen, onClose, onSubmit }: CreateLotModalProps) {
  const [fields, setFields] = useState<CreateLotFields>(EMPTY_CREATE_LOT_FIELDS);

  const set =
    <K extends keyof CreateLotFields>(name: K) =>
    (event: { target: { value: string } }) =>
      setFields((before) => ({ ...before, [name]: event.target.value as CreateLotFields[K] }));

  function handleSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    onSubmit(buildCreateLotRequest(fields));
    onClose();
  }

  return (
    <Modal isOpen={isOpen} onClose={onClose} title="Create Auction Lot" className="max-w-lg">
      <form onSubmit={handleSubmit} className="space-y-4">
        <Field id="title" label="Title">
          <Input
            id="title"
            type="text"
            required
            placeholder="Enter lot title..."
            value={fields.title}
            onChange={set("title")}
          />
        </Field>
        <Field id="description" label="Description">
          <textarea
            id="description"
            placeholder="Enter lot description..."
            value={fields.description}
            onChange={set("description")}
            className={mergeClasses(PLAIN_FIELD, "resize-none h-20")}
          />
        </Field>
        <Field id="platform" label="Platform">
          <select id="platform" value={fields.platform} onChange={set("platform")} className={PLAIN_FIELD}>
            {PLATFORM_ORDER.map((platform) => (
              <option key={platform} value={platform}>
                {PLATFORM_LABELS[platform]}
              </option>
            ))}
          </select>
        </Field>
        <div className="grid grid-cols-2 gap-4">
          <Field id="startingPrice" label="Starting Price">
            <Input
              id="startingPrice"
              type="number"
              step="0.01"
              required
              placeholder="0.00"
              value={fields.startingPrice}
              onChange={set("startingPrice")}
            />
          </Field>
          <Field id="reservePrice" label="Reserve Price">
            <Input
              id="reservePrice"
              type="number"
              step="0.01"
              placeholder="Optional"
              value={fields.reservePrice}
              onChange={set("reservePrice")}
            />
          </Field>
        </div>
        <Field id="scheduledAt" label="Scheduled At">
          <input
            id="scheduledAt"
            type="datetime-local"
            value={fields.scheduledAt}
            onChange={set("scheduledAt")}
            className={PLAIN_FIELD}
          />
        </Field>
        <div className="flex gap-3 pt-4">
          <Button type="button" variant="secondary" className="flex-1" onClick={onClose}>
            Cancel
          </Button>
          <Button type="submit" variant="primary" className="flex-1">
            Create Lot
          </Button>
        </div>
      </form>
    </Modal>
  );
}

function Field({ id, label, children }: { id: string; label: string; children: ReactNode }) {
  return (
    <div className="space-y-2">
      <Label htmlFor={id}>{label}</Label>
      {children}
    </div>
  );
}
