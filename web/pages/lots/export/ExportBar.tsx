import { Button, PLAIN_FIELD_CLASSES, mergeClasses } from "../../../ui";
import { LISTING_PLATFORMS, STORE_PLATFORM_LABELS, type ListingPlatform } from "../../../domain";
import { Download } from "../../../ui/icons";

export interface ExportBarProps {
  selectedCount: number;
  onSelectAllShown: () => void;
  onClearSelection: () => void;
  platform: ListingPlatform;
  onPlatformChange: (platform: ListingPlatform) => void;
  onExport: () => void;
  /** What the export takes, in words (see exportScope); null when it would take no lot. */
  scope: string | null;
}

/** Above the cards: the selection's tools and count, the platform to export for, and the button. */
export function ExportBar({ selectedCount, onSelectAllShown, onClearSelection, platform, onPlatformChange, onExport, scope }: ExportBarProps) {
  return (
    <div className="bg-bg-card border border-border rounded-xl p-4 mb-6">
      <div className="flex flex-col md:flex-row md:items-center justify-between gap-4">
        <div className="flex flex-wrap items-center gap-2">
          <Button variant="secondary" size="sm" onClick={onSelectAllShown}>
            Select all shown
          </Button>
          <Button variant="ghost" size="sm" onClick={onClearSelection} disabled={selectedCount === 0}>
            Clear selection
          </Button>
          <span className="text-text-secondary text-sm" aria-live="polite">
            {selectedCount} selected
          </span>
        </div>
        <div className="flex items-center gap-2">
          <select
            aria-label="Platform to export for"
            value={platform}
            onChange={(event) => onPlatformChange(event.target.value as ListingPlatform)}
            className={mergeClasses(PLAIN_FIELD_CLASSES, "w-auto py-1.5 text-sm")}
          >
            {LISTING_PLATFORMS.map((choice) => (
              <option key={choice} value={choice}>
                {STORE_PLATFORM_LABELS[choice]}
              </option>
            ))}
          </select>
          <Button variant="primary" size="sm" onClick={onExport} disabled={scope === null}>
            <Download className="h-4 w-4" />
            Export for {STORE_PLATFORM_LABELS[platform]}
          </Button>
        </div>
      </div>
      <p className="text-text-subtle text-xs mt-3">{scope ?? "Nothing selected, and no lot in this filter to export."}</p>
    </div>
  );
}
