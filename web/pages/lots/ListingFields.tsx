import { useId, useState } from "react";
import { FormField, Input, PLAIN_FIELD_CLASSES, errorProps, mergeClasses } from "../../ui";
import { LISTING_PLATFORMS, STORE_PLATFORM_LABELS, formatDateTime, type ListingPlatform, type ListingText, type StoreLot } from "../../domain";
import { fieldOf, type PlatformInfo } from "../../data/store";
import { ChevronDown } from "../../ui/icons";
import type { LotFormState } from "./LotFormModal";
import { LISTING_MEMBERS, listingFieldKey, listingOf, type ListingTexts, type StoreLotFormFields } from "./storeListingForm";

const MEMBER_LABELS: Readonly<Record<ListingText, string>> = {
  lotNumber: "Lot number",
  category: "Category",
  condition: "Condition",
  shippingProfile: "Shipping profile",
  listingId: "Listing id",
};

const HINT = "text-text-subtle text-xs";

export interface ListingFieldsProps {
  form: LotFormState<StoreLotFormFields>;
  /** The stored lot, when editing: its listings' export times are shown. */
  lot?: StoreLot;
  /** What each platform's file needs of a listing; null until it has come (the members then take free text). */
  catalog: readonly PlatformInfo[] | null;
}

/** A store lot's terms of sale and one collapsible block per listing platform. */
export function ListingFields({ form, lot, catalog }: ListingFieldsProps) {
  const { fields, change, fieldErrors, basicsOnly } = form;
  const setTexts = (platform: ListingPlatform, texts: Partial<ListingTexts>) =>
    change({ listings: { ...fields.listings, [platform]: { ...fields.listings[platform], ...texts } } });
  return (
    <>
      <div className="grid grid-cols-3 gap-4">
        <FormField id="listingType" label="Listing type" error={fieldErrors.listingType}>
          <select
            id="listingType"
            className={PLAIN_FIELD_CLASSES}
            disabled={basicsOnly}
            value={fields.listingType}
            onChange={(event) => change({ listingType: event.target.value as StoreLotFormFields["listingType"] })}
            {...errorProps("listingType", fieldErrors.listingType)}
          >
            <option value="">Not set</option>
            <option value="AUCTION">Auction</option>
            <option value="BUY_NOW">Buy it now</option>
          </select>
        </FormField>
        <FormField id="buyNowPrice" label="Buy-now price" error={fieldErrors.buyNowPrice}>
          <Input
            id="buyNowPrice"
            type="number"
            step="0.01"
            min="0.01"
            placeholder="Optional"
            disabled={basicsOnly}
            value={fields.buyNowPrice}
            onChange={(event) => change({ buyNowPrice: event.target.value })}
            {...errorProps("buyNowPrice", fieldErrors.buyNowPrice)}
          />
          <p className={HINT}>Per unit</p>
        </FormField>
        <FormField id="quantity" label="Quantity" error={fieldErrors.quantity}>
          <Input
            id="quantity"
            type="number"
            step="1"
            min="1"
            placeholder="1"
            disabled={basicsOnly}
            value={fields.quantity}
            onChange={(event) => change({ quantity: event.target.value })}
            {...errorProps("quantity", fieldErrors.quantity)}
          />
          <p className={HINT}>Units sold separately; a lot sold as one has 1</p>
        </FormField>
      </div>

      {/* No region named "Platform listings": a search for the "Platform" field by its label would find it too. */}
      <div className="space-y-2">
        <h3 className="text-sm font-medium text-white">Platform listings</h3>
        <p className={HINT}>What the lot is on each platform; the listing files use it.</p>
        {LISTING_PLATFORMS.map((platform) => (
          <ListingBlock
            key={platform}
            platform={platform}
            texts={fields.listings[platform]}
            exportedAt={lot ? listingOf(lot, platform)?.exportedAt : undefined}
            info={catalog?.find((entry) => entry.platform === platform)}
            fieldErrors={fieldErrors}
            onChange={(texts) => setTexts(platform, texts)}
          />
        ))}
      </div>
    </>
  );
}

interface ListingBlockProps {
  platform: ListingPlatform;
  info?: PlatformInfo;
  texts: ListingTexts;
  exportedAt?: string;
  fieldErrors: Readonly<Record<string, string>>;
  onChange: (texts: Partial<ListingTexts>) => void;
}

/** One platform's listing; starts open when it holds anything, and a refused member keeps it open. */
function ListingBlock({ platform, info, texts, exportedAt, fieldErrors, onChange }: ListingBlockProps) {
  const members = LISTING_MEMBERS[platform];
  const [open, setOpen] = useState(() => members.some((member) => texts[member] !== ""));
  const refused = members.some((member) => fieldErrors[listingFieldKey(platform, member)]);
  const shown = open || refused;
  const panelId = useId();
  const label = STORE_PLATFORM_LABELS[platform];
  return (
    <div className="rounded-lg border border-border">
      <button
        type="button"
        aria-expanded={shown}
        aria-controls={panelId}
        onClick={() => setOpen(!shown)}
        className="flex w-full items-center justify-between gap-3 px-4 py-2 text-left text-sm text-text-primary"
      >
        <span className="font-medium">{label}</span>
        <span className="flex items-center gap-2 text-text-subtle text-xs">
          {exportedAt ? `Exported ${formatDateTime(exportedAt)}` : texts.lotNumber || ""}
          <ChevronDown className={mergeClasses("h-4 w-4 transition-transform", shown && "rotate-180")} />
        </span>
      </button>
      {shown && (
        <div id={panelId} role="group" aria-label={`${label} listing`} className="grid grid-cols-2 gap-4 border-t border-border px-4 py-3">
          {members.map((member) => {
            const key = listingFieldKey(platform, member);
            const spec = fieldOf(info, member);
            // What the platform's file needs of the member, said under it.
            const hint = [spec?.required ? `Required by ${label}` : null, spec?.hint].filter(Boolean).join(". ");
            const choicesId = spec && spec.choices.length > 0 ? `${key}-choices` : undefined;
            return (
              <FormField key={member} id={key} label={MEMBER_LABELS[member]} error={fieldErrors[key]}>
                <Input
                  id={key}
                  type="text"
                  value={texts[member]}
                  list={choicesId}
                  placeholder={member === "lotNumber" ? "Proposed at first export" : spec?.choicesOnly ? "Pick from the list" : spec?.required ? "Needed for the file" : "Optional"}
                  onChange={(event) => onChange({ [member]: event.target.value })}
                  {...errorProps(key, fieldErrors[key])}
                />
                {choicesId && (
                  <datalist id={choicesId}>
                    {spec!.choices.map((choice) => (
                      <option key={choice.value} value={choice.value} label={choice.label === choice.value ? undefined : choice.label} />
                    ))}
                  </datalist>
                )}
                {hint && <p className={HINT}>{hint}</p>}
              </FormField>
            );
          })}
        </div>
      )}
    </div>
  );
}
