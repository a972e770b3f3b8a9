import { useCallback, useEffect, useRef, useState } from "react";
import type { Lot, LotPhoto } from "../../../domain";
import { deletePhoto, listPhotos, reorderPhotos, useStoreAnswer, type StoreOutcome } from "../../../data/store";
import { withPhoto } from "./photoOrder";
import { usePhotoUploads, type PhotoUploads } from "./usePhotoUploads";

export interface LotPhotoState {
  /** In the server's order, the cover first; null until the first answer. */
  photos: LotPhoto[] | null;
  loading: boolean;
  /** Why loading the photos, or the last change to them, failed. */
  failure: string | null;
  /** A reorder or a delete is under way. */
  changing: boolean;
  /** The photos are known: new ones can be checked against the room left. */
  ready: boolean;
  uploads: PhotoUploads;
  /** Sends the whole order; the gallery then shows the order the server answers. */
  reorder: (order: readonly string[]) => Promise<void>;
  remove: (photoId: string) => Promise<void>;
}

/**
 * One lot's photos and every change to them. `onLotChanged` is told after
 * each change that may have moved the lot's count or cover, so the list of
 * lots can ask for the lot afresh. Files given as `initialFiles` are sent as
 * soon as the photos are known.
 */
export function useLotPhotos(lotId: Lot["id"], onLotChanged: () => void, initialFiles?: readonly File[]): LotPhotoState {
  const answer = useStoreAnswer(() => listPhotos(lotId), [lotId]);
  const { value: photos, setValue, reload } = answer;
  const [changing, setChanging] = useState(false);
  const [changeFailure, setChangeFailure] = useState<string | null>(null);

  const uploads = usePhotoUploads(lotId, photos?.length ?? 0, {
    onAdded: (photo) => setValue((held) => withPhoto(held ?? [], photo)),
    onFinished: () => {
      reload();
      onLotChanged();
    },
  });

  const pending = useRef(initialFiles);
  const ready = photos !== null;
  const { add } = uploads;
  useEffect(() => {
    if (!ready || !pending.current) return;
    const files = pending.current;
    pending.current = undefined;
    add(files);
  }, [ready, add]);

  const change = useCallback(
    async <T,>(call: () => Promise<StoreOutcome<T>>, after: (value: T) => void) => {
      setChanging(true);
      setChangeFailure(null);
      const outcome = await call();
      setChanging(false);
      if (!outcome.ok) {
        setChangeFailure(outcome.failure.message);
        return;
      }
      after(outcome.value);
      onLotChanged();
    },
    [onLotChanged],
  );

  const reorder = useCallback((order: readonly string[]) => change(() => reorderPhotos(lotId, order), setValue), [change, lotId, setValue]);
  // The answer to a delete is empty: the list is asked again for the order the server keeps.
  const remove = useCallback((photoId: string) => change(() => deletePhoto(photoId), reload), [change, reload]);

  return {
    photos,
    loading: answer.loading,
    failure: changeFailure ?? answer.failure?.message ?? null,
    changing,
    ready,
    uploads,
    reorder,
    remove,
  };
}
