import { Camera } from "../../ui/icons";

export interface LotCardCoverProps {
  /** The cover's thumbnail, or null while the lot has no photo. */
  src: string | null;
  count: number;
  title: string;
}

// The thumbnails are at most 480 px wide; the box's ratio is fixed so that
// the card does not jump when the image arrives.
const COVER_WIDTH = 480;
const COVER_HEIGHT = 240;

/** The top of a store lot's card: its cover with the photo count, or a place that says photos may be dropped. */
export function LotCardCover({ src, count, title }: LotCardCoverProps) {
  if (src === null) {
    return (
      <div className="flex aspect-[2/1] w-full flex-col items-center justify-center gap-1 rounded-lg border border-dashed border-border bg-bg-tertiary/40 text-text-subtle">
        <Camera className="h-6 w-6" />
        <span className="text-xs">No photos yet · drop images here</span>
      </div>
    );
  }
  return (
    <div className="relative w-full">
      <img
        src={src}
        alt={`Cover of ${title}`}
        width={COVER_WIDTH}
        height={COVER_HEIGHT}
        loading="lazy"
        decoding="async"
        draggable={false}
        className="aspect-[2/1] w-full rounded-lg bg-bg-tertiary object-cover"
      />
      <span className="absolute bottom-2 right-2 flex items-center gap-1 rounded bg-black/70 px-2 py-0.5 text-xs font-medium text-white">
        <Camera className="h-3.5 w-3.5" />
        {count === 1 ? "1 photo" : `${count} photos`}
      </span>
    </div>
  );
}
