import { useState } from "react";
import type { LotPhoto } from "../../../domain";
import { idsOf, moveTo } from "./photoOrder";
import { PhotoTile } from "./PhotoTile";

// Carries a photo's id while it is dragged within the gallery; a drag of
// files from the desktop carries "Files" instead, for the dialog to take.
const PHOTO_DRAG_TYPE = "application/x-gavelry-photo";

export interface PhotoGalleryProps {
  photos: readonly LotPhoto[];
  busy: boolean;
  onReorder: (order: string[]) => void;
  onDelete: (photoId: string) => void;
  onOpen: (index: number) => void;
  /** The photo whose thumbnail takes the focus (the one the viewer was opened from, once it closes). */
  focusPhoto?: string | null;
}

/** The lot's thumbnails in the server's order, the cover first; dragging one onto another moves it there. */
export function PhotoGallery({ photos, busy, onReorder, onDelete, onOpen, focusPhoto = null }: PhotoGalleryProps) {
  const [dragged, setDragged] = useState<number | null>(null);
  const [target, setTarget] = useState<number | null>(null);
  const ids = idsOf(photos);

  const move = (from: number, to: number) => {
    if (from < 0 || from === to || busy) return;
    onReorder(moveTo(ids, from, to));
  };
  const endDrag = () => {
    setDragged(null);
    setTarget(null);
  };

  return (
    <ul aria-label="Photos of the lot" className="grid grid-cols-3 gap-3">
      {photos.map((photo, index) => (
        <PhotoTile
          key={photo.id}
          photo={photo}
          index={index}
          count={photos.length}
          busy={busy}
          dragging={dragged === index}
          dropTarget={target === index && dragged !== null && dragged !== index}
          dragProps={{
            draggable: !busy,
            onDragStart(event) {
              event.dataTransfer.setData(PHOTO_DRAG_TYPE, String(photo.id));
              event.dataTransfer.effectAllowed = "move";
              setDragged(index);
            },
            onDragEnd: endDrag,
            onDragOver(event) {
              if (!Array.from(event.dataTransfer.types).includes(PHOTO_DRAG_TYPE)) return;
              event.preventDefault();
              event.dataTransfer.dropEffect = "move";
              setTarget(index);
            },
            onDrop(event) {
              const id = event.dataTransfer.getData(PHOTO_DRAG_TYPE);
              if (!id) return;
              event.preventDefault();
              event.stopPropagation();
              endDrag();
              move(ids.indexOf(id), index);
            },
          }}
          takeFocus={photo.id === focusPhoto}
          onOpen={() => onOpen(index)}
          onMove={(to) => move(index, to)}
          onDelete={() => onDelete(String(photo.id))}
        />
      ))}
    </ul>
  );
}
