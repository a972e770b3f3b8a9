import { FormField, Input, PLAIN_FIELD_CLASSES, errorProps } from "../../ui";
import { FileText } from "../../ui/icons";
import { FIELD_LIMITS, type NumberLimit } from "../../domain";
import { usePlatformCatalog, type PlatformInfo, type StoreSettings } from "../../data/store";
import { SettingsSection } from "./SettingsSection";
import { withEbay, withWhatnot } from "./storedSettings";

const DURATION_LABELS: Record<string, string> = {
  Days_1: "1 day",
  Days_3: "3 days",
  Days_5: "5 days",
  Days_7: "7 days",
  Days_10: "10 days",
  Days_14: "14 days",
  Days_30: "30 days",
  Days_60: "60 days",
};

const HINT = "text-text-subtle text-xs";

/**
 * The values a setting may take, as the host describes the platform; until
 * the catalog has come (or if it cannot), the saved value alone, so that the
 * control shows what is kept and changes nothing.
 */
function settingChoices(catalog: readonly PlatformInfo[] | null, platform: string, name: string, current: string): string[] {
  const field = catalog?.find((info) => info.platform === platform)?.settings.find((setting) => setting.name === name);
  const values = field?.choices.map((choice) => choice.value) ?? [];
  // A saved value an older rule allowed (an auction "GTC") stays shown, for the store to name.
  return values.includes(current) ? values : [...values, current];
}

/** A typed amount of dollars as the store takes it: empty is none, anything else a number (NaN when unreadable, which the store refuses). */
const typedAmount = (text: string): number | null => (text.trim() === "" ? null : Number(text));

export interface ListingDefaultsSectionProps {
  draft: StoreSettings;
  onChange: (draft: StoreSettings) => void;
  /** The store's word on each refused field, by its wire name ("platforms.EBAY.location"). */
  fieldErrors: Record<string, string>;
}

/** What every listing file uses: where the photos are fetched from, and each platform's defaults. Store mode only. */
export function ListingDefaultsSection({ draft, onChange, fieldErrors }: ListingDefaultsSectionProps) {
  const whatnot = draft.platforms.WHATNOT;
  const ebay = draft.platforms.EBAY;
  const catalog = usePlatformCatalog();
  const text = (id: string, label: string, field: string, value: string | null, set: (value: string) => void, placeholder?: string) => (
    <FormField id={id} label={label} error={fieldErrors[field]}>
      <Input id={id} value={value ?? ""} placeholder={placeholder} onChange={(event) => set(event.target.value)} {...errorProps(id, fieldErrors[field])} />
    </FormField>
  );
  // A number within the host's limit for the field; empty is null (NaN for text that is no number, which the store refuses).
  const amount = (id: string, label: string, field: string, limit: NumberLimit, value: number | null, set: (value: number | null) => void, placeholder?: string) => (
    <FormField id={id} label={label} error={fieldErrors[field]}>
      <Input
        id={id}
        type="number"
        min={limit.min}
        max={limit.max}
        step={10 ** -limit.decimals}
        placeholder={placeholder}
        value={value === null || Number.isNaN(value) ? "" : String(value)}
        onChange={(event) => set(typedAmount(event.target.value))}
        {...errorProps(id, fieldErrors[field])}
      />
    </FormField>
  );
  const choice = (id: string, label: string, field: string, value: string, choices: readonly string[], set: (value: string) => void, labels?: Record<string, string>) => (
    <FormField id={id} label={label} error={fieldErrors[field]}>
      <select id={id} className={PLAIN_FIELD_CLASSES} value={value} onChange={(event) => set(event.target.value)}>
        {choices.map((option) => (
          <option key={option} value={option}>
            {labels?.[option] ?? option}
          </option>
        ))}
      </select>
    </FormField>
  );
  return (
    <SettingsSection title="Listing Defaults" description="Used by every listing file you export" icon={FileText}>
      <div className="space-y-6">
        <div className="space-y-2">
          {text(
            "setting-photo-base-url",
            "Photo base URL",
            "photoBaseUrl",
            draft.photoBaseUrl,
            (value) => onChange({ ...draft, photoBaseUrl: value }),
            "https://example.com/photos/",
          )}
          <p className="text-text-subtle text-xs">
            Upload the exported photos there; the platforms fetch each one from this address followed by its file name.
          </p>
        </div>

        <fieldset className="space-y-4">
          <legend className="text-text-primary font-medium mb-2">Whatnot</legend>
          {text("setting-whatnot-shipping", "Shipping profile", "platforms.WHATNOT.shippingProfile", whatnot.shippingProfile, (value) =>
            onChange(withWhatnot(draft, "shippingProfile", value)), "1-3 oz")}
          {choice("setting-whatnot-hazmat", "Hazmat", "platforms.WHATNOT.hazmat", whatnot.hazmat, settingChoices(catalog, "WHATNOT", "hazmat", whatnot.hazmat), (value) =>
            onChange(withWhatnot(draft, "hazmat", value)))}
        </fieldset>

        <fieldset className="space-y-4">
          <legend className="text-text-primary font-medium mb-2">eBay</legend>
          {text("setting-ebay-location", "Item location", "platforms.EBAY.location", ebay.location, (value) =>
            onChange(withEbay(draft, "location", value)), "Dayton, OH")}
          <div className="grid grid-cols-2 gap-4">
            {choice(
              "setting-ebay-duration",
              "Auction duration",
              "platforms.EBAY.duration",
              ebay.duration,
              settingChoices(catalog, "EBAY", "duration", ebay.duration),
              (value) => onChange(withEbay(draft, "duration", value)),
              DURATION_LABELS,
            )}
            {amount(
              "setting-ebay-dispatch",
              "Handling time (business days)",
              "platforms.EBAY.dispatchTimeMax",
              FIELD_LIMITS.dispatchTimeMax,
              ebay.dispatchTimeMax,
              // An emptied field stays empty (no number); the store then says a number is needed.
              (value) => onChange(withEbay(draft, "dispatchTimeMax", value ?? Number.NaN)),
            )}
          </div>
          <p className={HINT}>Business policies you made on eBay: name all three, or leave them empty and set the returns and shipping below.</p>
          {text("setting-ebay-shipping", "Shipping policy name", "platforms.EBAY.shippingProfile", ebay.shippingProfile, (value) =>
            onChange(withEbay(draft, "shippingProfile", value)))}
          {text("setting-ebay-return", "Return policy name", "platforms.EBAY.returnProfile", ebay.returnProfile, (value) =>
            onChange(withEbay(draft, "returnProfile", value)))}
          {text("setting-ebay-payment", "Payment policy name", "platforms.EBAY.paymentProfile", ebay.paymentProfile, (value) =>
            onChange(withEbay(draft, "paymentProfile", value)))}
          <div className="grid grid-cols-3 gap-4">
            {choice(
              "setting-ebay-returns",
              "Returns",
              "platforms.EBAY.returnsAccepted",
              ebay.returnsAccepted ? "yes" : "no",
              ["yes", "no"],
              (value) => onChange(withEbay(draft, "returnsAccepted", value === "yes")),
              { yes: "Accepted", no: "Not accepted" },
            )}
            {choice("setting-ebay-returns-within", "Returns within", "platforms.EBAY.returnsWithin", ebay.returnsWithin, settingChoices(catalog, "EBAY", "returnsWithin", ebay.returnsWithin), (value) =>
              onChange(withEbay(draft, "returnsWithin", value)), DURATION_LABELS)}
            {choice(
              "setting-ebay-return-shipping",
              "Return shipping paid by",
              "platforms.EBAY.returnShippingPaidBy",
              ebay.returnShippingPaidBy,
              settingChoices(catalog, "EBAY", "returnShippingPaidBy", ebay.returnShippingPaidBy),
              (value) => onChange(withEbay(draft, "returnShippingPaidBy", value)),
            )}
          </div>
          <div className="grid grid-cols-2 gap-4">
            {text("setting-ebay-shipping-service", "Shipping service", "platforms.EBAY.shippingService", ebay.shippingService, (value) =>
              onChange(withEbay(draft, "shippingService", value)), "USPSGroundAdvantage")}
            {amount(
              "setting-ebay-shipping-cost",
              "Shipping cost",
              "platforms.EBAY.shippingCost",
              FIELD_LIMITS.shippingCost,
              ebay.shippingCost,
              (value) => onChange(withEbay(draft, "shippingCost", value)),
              "Calculated by eBay",
            )}
          </div>
          <p className={HINT}>The service as eBay names it in its upload template; leave the cost empty for shipping calculated by eBay.</p>
        </fieldset>
      </div>
    </SettingsSection>
  );
}
