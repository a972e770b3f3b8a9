import { useEffect, useRef } from "react";
import { Button } from "../../../ui";
import type { LotPhoto } from "../../../domain";
import { photoUrl } from "../../../data/store";
import { ChevronLeft, ChevronRight, LayoutGrid } from "../../../ui/icons";

export interface PhotoViewerProps {
  photos: readonly LotPhoto[];
  index: number;
  onIndex: (index: number) => void;
  onClose: () => void;
}

const STEP_BUTTON =
  "absolute top-1/2 -translate-y-1/2 rounded-full bg-black/60 p-2 text-white transition-colors hover:bg-black/80 hover:text-nv-yellow disabled:pointer-events-none disabled:opacity-0";

/**
 * One photo's display copy, larger, with the ones before and after a step
 * away (arrow keys too). Escape here closes the viewer alone: the key's
 * default is prevented, which tells the dialog around it to stay open.
 */
export function PhotoViewer({ photos, index, onIndex, onClose }: PhotoViewerProps) {
  const frame = useRef<HTMLDivElement>(null);
  const photo = photos[index];
  const first = index === 0;
  const last = index === photos.length - 1;

  useEffect(() => frame.current?.focus({ preventScroll: true }), []);
  // The viewer opens where the gallery was, below the lot's facts; its size
  // is known once the image is in, and then all of it is brought into sight.
  const bringIntoSight = () => frame.current?.scrollIntoView?.({ block: "nearest" });

  // A step button that reaches the end turns disabled and drops the focus:
  // the frame takes it back so that the arrow keys go on working.
  const step = (to: number) => {
    onIndex(to);
    if (to === 0 || to === photos.length - 1) frame.current?.focus();
  };

  return (
    <div
      ref={frame}
      tabIndex={-1}
      className="space-y-3 focus:outline-none"
      onKeyDown={(event) => {
        if (event.key === "Escape") onClose();
        else if (event.key === "ArrowLeft" && !first) step(index - 1);
        else if (event.key === "ArrowRight" && !last) step(index + 1);
        else return;
        event.preventDefault();
      }}
    >
      <div className="relative flex min-h-48 items-center justify-center overflow-hidden rounded-lg bg-black">
        <img
          key={photo.id}
          src={photoUrl(photo.id)}
          alt={`Photo ${index + 1} of ${photos.length}`}
          width={photo.width}
          height={photo.height}
          decoding="async"
          onLoad={bringIntoSight}
          className="h-auto max-h-[55vh] w-auto max-w-full object-contain"
        />
        <button type="button" aria-label="Previous photo" disabled={first} onClick={() => step(index - 1)} className={`${STEP_BUTTON} left-2`}>
          <ChevronLeft className="h-5 w-5" />
        </button>
        <button type="button" aria-label="Next photo" disabled={last} onClick={() => step(index + 1)} className={`${STEP_BUTTON} right-2`}>
          <ChevronRight className="h-5 w-5" />
        </button>
      </div>
      <div className="flex items-center justify-between gap-3">
        <span className="text-sm text-text-subtle">
          Photo {index + 1} of {photos.length}
          {first && " · Cover"}
        </span>
        <Button type="button" variant="ghost" size="sm" onClick={onClose}>
          <LayoutGrid className="h-4 w-4" />
          All photos
        </Button>
      </div>
    </div>
  );
}
