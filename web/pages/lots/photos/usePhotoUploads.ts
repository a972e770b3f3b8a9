import { useCallback, useEffect, useRef, useState } from "react";
import type { Lot, LotPhoto } from "../../../domain";
import { MAX_PHOTO_BYTES, failureMessage, uploadPhoto } from "../../../data/store";
import { batchPercent, roomRefusal } from "./uploadBatch";

/** A file the lot did not take, and why. */
export interface FailedPhoto {
  name: string;
  message: string;
}

/** The batch under way. */
export interface UploadRun {
  percent: number;
  /** 1-based: the file being sent or read, of `count`. */
  position: number;
  count: number;
  name: string;
  /** The file is sent; the server is reading it. */
  processing: boolean;
}

export interface PhotoUploads {
  run: UploadRun | null;
  /** The last batch's files that were refused; the others were kept. */
  failed: FailedPhoto[];
  /** The last batch's files that were on the lot already. */
  already: string[];
  /** Why the last choice was not sent at all. */
  refusal: string | null;
  /** Sends `files` one after another; refused whole when they do not fit or a batch is under way. */
  add: (files: readonly File[]) => void;
  /** Clears what the last batch left to read. */
  dismiss: () => void;
}

export interface UploadHooks {
  /** Each photo as the server answers it. */
  onAdded: (photo: LotPhoto) => void;
  /** After a batch that may have changed the lot. */
  onFinished: () => void;
}

// Refusals that hold for the rest of a batch too: sending more would only be refused again.
const STOPS_THE_BATCH: Readonly<Record<number, string>> = {
  404: "the lot no longer exists",
  409: "the lot has no room for more photos",
};

/**
 * Adds photos to one lot a file at a time, since the server reads and
 * scales each before it answers. Leaving stops the batch; what the server
 * took by then stays.
 */
export function usePhotoUploads(lotId: Lot["id"], held: number, { onAdded, onFinished }: UploadHooks): PhotoUploads {
  const [run, setRun] = useState<UploadRun | null>(null);
  const [failed, setFailed] = useState<FailedPhoto[]>([]);
  const [already, setAlready] = useState<string[]>([]);
  const [refusal, setRefusal] = useState<string | null>(null);
  const running = useRef(false);
  const stop = useRef(new AbortController());
  const hooks = useRef({ onAdded, onFinished });
  hooks.current = { onAdded, onFinished };

  useEffect(() => {
    const controller = new AbortController();
    stop.current = controller;
    return () => controller.abort();
  }, []);

  const send = useCallback(
    async (files: readonly File[]) => {
      const { signal } = stop.current;
      const sizes = files.map((file) => file.size);
      const refused: FailedPhoto[] = [];
      const kept: string[] = [];
      let changed = false;
      let stopReason: string | null = null;

      for (const [index, file] of files.entries()) {
        const show = (sent: number) =>
          setRun({ percent: batchPercent(sizes, index, sent), position: index + 1, count: files.length, name: file.name, processing: sent >= 1 });
        const refuse = (message: string) => {
          refused.push({ name: file.name, message });
          setFailed([...refused]);
        };
        show(0);
        if (stopReason) {
          refuse(failureMessage(`add ${file.name}`, stopReason));
          continue;
        }
        if (file.size > MAX_PHOTO_BYTES) {
          refuse(failureMessage(`add ${file.name}`, "the file is larger than 40 MiB, the most a photo may be"));
          continue;
        }
        const outcome = await uploadPhoto(lotId, file, { signal, onProgress: ({ loaded, total }) => show(total > 0 ? loaded / total : 1) });
        if (signal.aborted) {
          changed = true;
          break;
        }
        if (outcome.ok) {
          changed = true;
          if (outcome.value.added) hooks.current.onAdded(outcome.value.photo);
          else {
            kept.push(file.name);
            setAlready([...kept]);
          }
        } else {
          refuse(outcome.failure.message);
          stopReason = STOPS_THE_BATCH[outcome.failure.status ?? 0] ?? null;
        }
      }

      running.current = false;
      setRun(null);
      if (changed) hooks.current.onFinished();
    },
    [lotId],
  );

  const add = useCallback(
    (files: readonly File[]) => {
      if (files.length === 0) return;
      if (running.current) {
        setRefusal("Photos are still being added to this lot. Add more once they are in.");
        return;
      }
      const tooMany = roomRefusal(files.length, held);
      setRefusal(tooMany);
      if (tooMany) return;
      running.current = true;
      setFailed([]);
      setAlready([]);
      void send(files);
    },
    [held, send],
  );

  const dismiss = useCallback(() => {
    setFailed([]);
    setAlready([]);
    setRefusal(null);
  }, []);

  return { run, failed, already, refusal, add, dismiss };
}
