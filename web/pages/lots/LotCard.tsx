import { BorderBeam, TiltCardBody, TiltCardContainer, TiltCardItem, mergeClasses, useFileDrop } from "../../ui";
import {
  platformLabel,
  STATUS_LABELS,
  formatCurrency,
  formatDateTime,
  platformBadgeClasses,
  statusBadgeClasses,
  type Lot,
  type StoreLot,
  type StorePlatform,
} from "../../domain";
import { Calendar, Package } from "../../ui/icons";
import { LotActionMenu } from "./LotActionMenu";
import { LotCardCover } from "./LotCardCover";
import type { LotAction } from "./lotMenu";
import { exportedPlatforms } from "./exportedPlatforms";

// White first: the colour family's own text colour wins.
const BADGE = "px-2 py-0.5 rounded text-xs font-medium text-white";
const FOOTER_PART = "flex items-center gap-2 text-text-muted text-sm";

/** A lot of either mode; only a store's has listings. */
export type CardLot = Lot<StorePlatform> & Pick<StoreLot, "listings">;

/** What a store's card adds: the cover from its thumbnail, and files dropped onto the card. */
export interface LotCardPhotos<L extends CardLot = CardLot> {
  thumbUrl: (photoId: string) => string;
  onDrop: (lot: L, files: File[]) => void;
}

/** A store's card can be picked for an export. */
export interface LotCardSelection {
  selected: boolean;
  onToggle: () => void;
}

export interface LotCardProps<L extends CardLot> {
  lot: L;
  onAction: (action: LotAction, lot: L) => void;
  /** Store mode only; the demo's cards have no photos. */
  photos?: LotCardPhotos<L>;
  /** Store mode only: the checkbox that picks the lot. */
  selection?: LotCardSelection;
}

/** One lot on a tilting card; picking a menu item only reports it to `onAction`. */
export function LotCard<L extends CardLot>({ lot, onAction, photos, selection }: LotCardProps<L>) {
  const { over, dropProps, dropInput } = useFileDrop(photos && ((files) => photos.onDrop(lot, files)));
  const count = lot.photoCount ?? 0;
  const exported = exportedPlatforms(lot.listings);
  return (
    // The tilting box fills its grid cell so that cards of a row line up in
    // width and height instead of shrinking to their content.
    <TiltCardContainer containerClassName="py-2 w-full" className="w-full h-full">
      <TiltCardBody
        className={mergeClasses(
          "relative bg-bg-card border border-border rounded-xl p-5 hover:border-border-light transition-all group w-full h-full",
          over && "border-nv-yellow hover:border-nv-yellow",
        )}
        {...dropProps}
      >
        {lot.status === "LIVE" && <BorderBeam size={150} duration={6} colorFrom="#22c55e" colorTo="#F1C40F" />}

        {photos && (
          <TiltCardItem translateZ={5} className="w-full mb-4">
            <LotCardCover
              src={count > 0 && lot.coverPhotoId !== undefined ? photos.thumbUrl(String(lot.coverPhotoId)) : null}
              count={count}
              title={lot.title}
            />
          </TiltCardItem>
        )}

        {/* Stacked above the later parts so that its open menu covers them. */}
        <TiltCardItem translateZ={10} className="relative z-10 w-full flex items-start justify-between mb-4">
          <div>
            <div className="flex items-center gap-2 mb-1">
              {selection && (
                <input
                  type="checkbox"
                  aria-label={`Select ${lot.title}`}
                  checked={selection.selected}
                  onChange={selection.onToggle}
                  className="h-4 w-4 cursor-pointer accent-nv-yellow"
                />
              )}
              <span className={mergeClasses(BADGE, statusBadgeClasses(lot.status))}>{STATUS_LABELS[lot.status]}</span>
              <span className={mergeClasses(BADGE, platformBadgeClasses(lot.platform))}>
                {platformLabel(lot.platform)}
              </span>
            </div>
            <TiltCardItem translateZ={20}>
              <h2 className="text-text-primary font-semibold text-lg">{lot.title}</h2>
            </TiltCardItem>
            <p className="text-text-muted text-sm">{lot.lotId}</p>
            {exported.length > 0 && <p className="text-text-subtle text-xs mt-1">Exported to {exported.join(", ")}</p>}
          </div>
          <LotActionMenu title={lot.title} status={lot.status} onPick={(action) => onAction(action, lot)} />
        </TiltCardItem>

        {lot.description && (
          <TiltCardItem as="p" translateZ={5} className="text-text-secondary text-sm mb-4 line-clamp-2">
            {lot.description}
          </TiltCardItem>
        )}

        <TiltCardItem translateZ={15} className="w-full grid grid-cols-3 gap-4 mb-4">
          <Figure label="Starting" value={formatCurrency(lot.startingPrice)} className="text-text-primary" />
          <Figure
            label="Current Bid"
            value={lot.currentBid ? formatCurrency(lot.currentBid) : "-"}
            className="text-nv-yellow"
          />
          <Figure label="Bids" value={String(lot.bidCount)} className="text-text-primary" />
        </TiltCardItem>

        <TiltCardItem translateZ={10} className="w-full flex items-center justify-between pt-4 border-t border-border">
          <div className={FOOTER_PART}>
            <Package className="h-4 w-4" />
            <span>{lot.itemCount} items</span>
          </div>
          {lot.scheduledAt && (
            <div className={FOOTER_PART}>
              <Calendar className="h-4 w-4" />
              <span>{formatDateTime(lot.scheduledAt)}</span>
            </div>
          )}
        </TiltCardItem>

        {lot.winningBid ? (
          <TiltCardItem translateZ={20} className="w-full">
            <div className="mt-4 pt-4 border-t border-border">
              <div className="flex items-center justify-between">
                <span className="text-text-muted text-sm">Winning Bid</span>
                <span className="text-success font-bold">{formatCurrency(lot.winningBid)}</span>
              </div>
              {lot.winnerName && <p className="text-text-secondary text-sm mt-1">Winner: {lot.winnerName}</p>}
            </div>
          </TiltCardItem>
        ) : null}

        {dropInput}
        {over && (
          <div className="pointer-events-none absolute inset-0 z-30 flex items-center justify-center rounded-xl border-2 border-dashed border-nv-yellow bg-nv-yellow/10">
            <p className="rounded-lg bg-dark-card px-3 py-1.5 text-sm font-semibold text-nv-yellow shadow-lg">Drop to add photos</p>
          </div>
        )}
      </TiltCardBody>
    </TiltCardContainer>
  );
}

function Figure({ label, value, className }: { label: string; value: string; className: string }) {
  return (
    <div>
      <p className="text-text-muted text-xs">{label}</p>
      <p className={mergeClasses("font-medium", className)}>{value}</p>
    </div>
  );
}
