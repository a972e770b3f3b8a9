import { useEffect, useRef, useState, type DragEvent } from "react";
import { Button, mergeClasses } from "../../../ui";
import type { LotPhoto } from "../../../domain";
import { photoThumbUrl } from "../../../data/store";
import { ChevronLeft, ChevronRight, Trash2, type LucideIcon } from "../../../ui/icons";
import { fitWithin } from "./photoOrder";

/** The thumbnails' longer side on the server. */
const THUMB_MAX_PX = 480;

export interface TileDragProps {
  draggable: boolean;
  onDragStart: (event: DragEvent) => void;
  onDragEnd: () => void;
  onDragOver: (event: DragEvent) => void;
  onDrop: (event: DragEvent) => void;
}

export interface PhotoTileProps {
  photo: LotPhoto;
  index: number;
  count: number;
  /** A change is under way: nothing else may start. */
  busy: boolean;
  dragging: boolean;
  dropTarget: boolean;
  dragProps: TileDragProps;
  /** Its view button takes the focus (on mount, or when this turns true). */
  takeFocus?: boolean;
  onOpen: () => void;
  /** Moves the photo to the 0-based place `to`. */
  onMove: (to: number) => void;
  onDelete: () => void;
}

/** One thumbnail of the gallery with its buttons; deleting asks first, on the tile itself. */
export function PhotoTile({ photo, index, count, busy, dragging, dropTarget, dragProps, takeFocus = false, onOpen, onMove, onDelete }: PhotoTileProps) {
  const [confirming, setConfirming] = useState(false);
  const view = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (takeFocus) view.current?.focus();
  }, [takeFocus]);
  const size = fitWithin(photo.width, photo.height, THUMB_MAX_PX);
  const number = index + 1;
  return (
    <li
      aria-label={`Photo ${number} of ${count}`}
      {...dragProps}
      className={mergeClasses(
        "relative overflow-hidden rounded-lg border border-border bg-bg-tertiary transition-all",
        !busy && "cursor-grab active:cursor-grabbing",
        dragging && "opacity-40",
        dropTarget && "border-nv-yellow ring-2 ring-nv-yellow",
      )}
    >
      <button ref={view} type="button" aria-label={`View photo ${number}`} onClick={onOpen} className="block w-full focus:outline-none focus-visible:ring-2 focus-visible:ring-nv-yellow">
        <img
          src={photoThumbUrl(photo.id)}
          alt=""
          width={size.width}
          height={size.height}
          loading="lazy"
          decoding="async"
          draggable={false}
          className="aspect-square w-full object-cover"
        />
      </button>
      {index === 0 && (
        <span className="pointer-events-none absolute left-2 top-2 rounded bg-nv-yellow px-2 py-0.5 text-xs font-semibold text-black shadow">Cover</span>
      )}

      {/* Its buttons go while the delete is asked about, leaving one Delete to press. */}
      <div className="flex h-9 items-center justify-between gap-1 border-t border-border px-1.5">
        {!confirming && (
          <>
            {index > 0 ? (
              <button
                type="button"
                disabled={busy}
                onClick={() => onMove(0)}
                className="rounded px-1.5 py-1 text-xs font-medium text-text-secondary hover:bg-dark-hover hover:text-nv-yellow disabled:opacity-50"
              >
                Make cover
              </button>
            ) : (
              <span />
            )}
            <div className="flex items-center">
              <TileButton label="Move left" icon={ChevronLeft} disabled={busy || index === 0} onClick={() => onMove(index - 1)} />
              <TileButton label="Move right" icon={ChevronRight} disabled={busy || index === count - 1} onClick={() => onMove(index + 1)} />
              <TileButton label="Delete" icon={Trash2} disabled={busy} onClick={() => setConfirming(true)} className="hover:text-error" />
            </div>
          </>
        )}
      </div>

      {confirming && (
        <div className="absolute inset-0 flex flex-col items-center justify-center gap-3 bg-black/85 p-3 text-center">
          <p className="text-sm font-medium text-text-primary">Delete this photo?</p>
          <div className="flex gap-2">
            <Button type="button" variant="secondary" size="sm" onClick={() => setConfirming(false)}>
              Cancel
            </Button>
            <Button
              type="button"
              variant="danger"
              size="sm"
              disabled={busy}
              onClick={() => {
                setConfirming(false);
                onDelete();
              }}
            >
              <Trash2 className="h-3.5 w-3.5" />
              Delete
            </Button>
          </div>
        </div>
      )}
    </li>
  );
}

interface TileButtonProps {
  label: string;
  icon: LucideIcon;
  disabled: boolean;
  onClick: () => void;
  className?: string;
}

function TileButton({ label, icon: Icon, disabled, onClick, className }: TileButtonProps) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      disabled={disabled}
      onClick={onClick}
      className={mergeClasses("rounded p-1 text-text-subtle hover:bg-dark-hover hover:text-text-primary disabled:pointer-events-none disabled:opacity-30", className)}
    >
      <Icon className="h-4 w-4" />
    </button>
  );
}
