import { useState } from "react";
import { FailureNotice, LoadingState } from "../../../ui";
import { MAX_LOT_PHOTOS } from "../../../data/store";
import { ImagePlus } from "../../../ui/icons";
import { AddPhotosButton } from "./AddPhotosButton";
import { PhotoGallery } from "./PhotoGallery";
import { PhotoViewer } from "./PhotoViewer";
import { UploadProgress } from "./UploadProgress";
import { UploadReport } from "./UploadReport";
import type { LotPhotoState } from "./useLotPhotos";

export interface LotPhotosProps {
  state: LotPhotoState;
  /** A line under the heading, e.g. how the photos' changes relate to a form's Save. */
  note?: string;
}

/**
 * A lot's photos in a dialog: the gallery or one photo larger, adding
 * photos with their progress and refusals, and the order and deletes. The
 * dialog around it takes dropped files (see `useLotPhotos`).
 */
export function LotPhotos({ state, note }: LotPhotosProps) {
  const { photos, loading, failure, changing, ready, uploads, reorder, remove } = state;
  const [viewing, setViewing] = useState<{ index: number; opener: string } | null>(null);
  // The thumbnail that takes the focus back when the viewer closes.
  const [returnTo, setReturnTo] = useState<string | null>(null);
  const uploading = uploads.run !== null;
  // A delete may take the photo being viewed, or the one at the end.
  const shown = viewing !== null && photos && photos.length > 0 ? Math.min(viewing.index, photos.length - 1) : null;

  const openViewer = (index: number) => {
    if (!photos) return;
    setReturnTo(null);
    setViewing({ index, opener: photos[index].id });
  };
  // Back to the thumbnail that opened it, or to the one last shown should that one have gone.
  const closeViewer = () => {
    if (viewing !== null && photos && shown !== null) {
      setReturnTo(photos.some((photo) => photo.id === viewing.opener) ? viewing.opener : photos[shown].id);
    }
    setViewing(null);
  };

  return (
    <section aria-label="Photos" className="space-y-3">
      <div className="flex items-center justify-between gap-3">
        <h3 className="font-semibold text-text-primary">
          Photos{photos ? ` (${photos.length} of ${MAX_LOT_PHOTOS})` : ""}
        </h3>
        <AddPhotosButton onFiles={uploads.add} disabled={!ready || uploading} />
      </div>
      {note && <p className="text-xs text-text-subtle">{note}</p>}

      {uploads.refusal && <FailureNotice message={uploads.refusal} />}
      {uploads.run && <UploadProgress run={uploads.run} />}
      <UploadReport failed={uploads.failed} already={uploads.already} onDismiss={uploads.dismiss} />
      {failure && <FailureNotice message={failure} />}

      {loading ? (
        <LoadingState text="Loading photos…" />
      ) : photos === null ? null : photos.length === 0 ? (
        <div className="flex flex-col items-center gap-2 rounded-lg border border-dashed border-border-light px-4 py-8 text-center">
          <ImagePlus className="h-8 w-8 text-text-subtle" />
          <p className="text-sm text-text-secondary">No photos yet. Drop images onto this dialog, or use Add photos.</p>
          <p className="text-xs text-text-subtle">The first photo is the lot's cover. JPEG, PNG, WebP or HEIC, up to {MAX_LOT_PHOTOS} photos.</p>
        </div>
      ) : shown !== null ? (
        <PhotoViewer
          photos={photos}
          index={shown}
          onIndex={(index) => setViewing((held) => held && { ...held, index })}
          onClose={closeViewer}
        />
      ) : (
        <PhotoGallery
          photos={photos}
          busy={changing || uploading}
          onReorder={(order) => void reorder(order)}
          onDelete={(photoId) => void remove(photoId)}
          onOpen={openViewer}
          focusPhoto={returnTo}
        />
      )}
    </section>
  );
}
