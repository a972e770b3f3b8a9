import { useId, useState, type FormEvent } from "react";
import { Button, FailureNotice, FormField, Input, PLAIN_FIELD_CLASSES, errorProps } from "../../../ui";
import { FIELD_LIMITS, STORE_PLATFORM_LABELS, STORE_PLATFORM_ORDER, type StorePlatform } from "../../../domain";
import { addMapping, type MappingRole } from "../../../data/store";
import { Save } from "../../../ui/icons";
import { MAPPING_ROLES, draftFaults, draftMapping, guessDraft, savedListFaults, type DraftFaults, type MappingDraft } from "./mappingDraft";

export interface MappingFormProps {
  /** The file's header cells, in order. */
  header: string[];
  fileName: string;
  /** The mapping is saved: the file can be read again. */
  onSaved: () => void;
  onCancel: () => void;
}

const OWN_NUMBER = "";

/**
 * Which column of an unknown file holds what, saved once under a name: the
 * saved list is read, the mapping added and the list written back, after
 * which every file with this header is read by itself.
 */
export function MappingForm({ header, fileName, onSaved, onCancel }: MappingFormProps) {
  const id = useId();
  const [draft, setDraft] = useState<MappingDraft>(() => guessDraft(header, fileName));
  const [tried, setTried] = useState(false);
  const [saving, setSaving] = useState(false);
  const [stored, setStored] = useState<{ byField: DraftFaults; others: string[]; message: string } | null>(null);

  const own = draftFaults(draft);
  // The form's own faults once the user has tried to save; the store's until the next try.
  const faults: DraftFaults = { ...(stored?.byField ?? {}), ...(tried ? own : {}) };

  async function save(event: FormEvent) {
    event.preventDefault();
    setTried(true);
    setStored(null);
    if (Object.keys(own).length > 0) return;
    setSaving(true);
    const added = await addMapping(draftMapping(draft, header));
    setSaving(false);
    if (added.ok) onSaved();
    else setStored({ ...savedListFaults(added.failure.errors, added.index), message: added.failure.message });
  }

  const setColumn = (role: MappingRole, value: string) =>
    setDraft((current) => ({ ...current, columns: { ...current.columns, [role]: value === "" ? null : Number(value) } }));

  return (
    <form noValidate onSubmit={(event) => void save(event)} aria-label="Mapping for this file" className="space-y-5">
      <div className="space-y-1">
        <h3 className="text-lg font-semibold text-text-primary">A new kind of report</h3>
        <p className="text-text-secondary text-sm">
          {fileName}'s header matches no report Gavelry knows. Say once which column holds what; every file with this header is then read the same
          way.
        </p>
      </div>
      {stored && <FailureNotice message={stored.message} />}
      {stored && stored.others.length > 0 && (
        <ul aria-label="Faults of the mapping" className="list-disc pl-5 text-sm text-error">
          {stored.others.map((line, index) => (
            <li key={index}>{line}</li>
          ))}
        </ul>
      )}

      <div className="grid gap-4 sm:grid-cols-2">
        <FormField id={`${id}-name`} label="Name" error={faults.name}>
          <Input
            id={`${id}-name`}
            value={draft.name}
            maxLength={FIELD_LIMITS.mappingName.maxLength}
            onChange={(event) => setDraft((current) => ({ ...current, name: event.target.value }))}
            {...errorProps(`${id}-name`, faults.name)}
          />
        </FormField>
        <div className="space-y-2">
          <FormField id={`${id}-platform`} label="Platform" error={faults.platform}>
            <select
              id={`${id}-platform`}
              className={PLAIN_FIELD_CLASSES}
              value={draft.platform ?? OWN_NUMBER}
              onChange={(event) => setDraft((current) => ({ ...current, platform: event.target.value === OWN_NUMBER ? null : (event.target.value as StorePlatform) }))}
              {...(faults.platform ? errorProps(`${id}-platform`, faults.platform) : { "aria-describedby": `${id}-platform-hint` })}
            >
              <option value={OWN_NUMBER}>The lot's own number</option>
              {STORE_PLATFORM_ORDER.map((platform) => (
                <option key={platform} value={platform}>
                  {STORE_PLATFORM_LABELS[platform]}
                </option>
              ))}
            </select>
          </FormField>
          <p id={`${id}-platform-hint`} className="text-text-subtle text-xs">
            Whose lot numbers the file holds; a sale is recorded on the lot's listing there.
          </p>
        </div>
      </div>

      <fieldset className="space-y-3">
        <legend className="text-sm font-medium text-text-primary">Columns</legend>
        <p className="text-text-subtle text-xs">Lot number or Title is required, and Price is required.</p>
        <div className="grid gap-4 sm:grid-cols-2">
          {MAPPING_ROLES.map(({ role, label }) => {
            const field = `columns.${role}`;
            const control = `${id}-${role}`;
            return (
              <FormField key={role} id={control} label={label} error={faults[field]}>
                <select
                  id={control}
                  className={PLAIN_FIELD_CLASSES}
                  value={draft.columns[role] === null ? "" : String(draft.columns[role])}
                  onChange={(event) => setColumn(role, event.target.value)}
                  {...errorProps(control, faults[field])}
                >
                  <option value="">none</option>
                  {header.map((cell, index) => (
                    <option key={index} value={String(index)}>
                      {cell.trim() === "" ? `(column ${index + 1}, no name)` : cell}
                    </option>
                  ))}
                </select>
              </FormField>
            );
          })}
        </div>
      </fieldset>

      <div className="flex gap-3 pt-2">
        <Button type="button" variant="secondary" className="flex-1" disabled={saving} onClick={onCancel}>
          Cancel
        </Button>
        <Button type="submit" className="flex-1" loading={saving}>
          {!saving && <Save className="h-4 w-4" />}
          Save mapping and read the file
        </Button>
      </div>
    </form>
  );
}
