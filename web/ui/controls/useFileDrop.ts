import { useEffect, useRef, useState, type DragEvent } from "react";

// Files dragged in from the desktop carry the "Files" type; a drag inside the
// page (a photo moved in a gallery) does not, and is left to its own handlers.
const carriesFiles = (event: { dataTransfer: DataTransfer | null }) => Array.from(event.dataTransfer?.types ?? []).includes("Files");

export interface FileDrop {
  /** Files are being dragged over the target: time to show that it takes them. */
  over: boolean;
  /** Spread onto the target element; empty when there is nothing to drop into. */
  dropProps: {
    onDragEnter?: (event: DragEvent) => void;
    onDragOver?: (event: DragEvent) => void;
    onDragLeave?: (event: DragEvent) => void;
    onDrop?: (event: DragEvent) => void;
  };
}

/** Makes an element take files dropped onto it; without `onFiles` it takes none. */
export function useFileDrop(onFiles: ((files: File[]) => void) | undefined): FileDrop {
  const [over, setOver] = useState(false);
  // Entering a child fires enter there before leave here: count the depth so
  // that the highlight does not flicker while the pointer crosses children.
  const depth = useRef(0);
  if (!onFiles) return { over: false, dropProps: {} };
  return {
    over,
    dropProps: {
      onDragEnter(event) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        depth.current += 1;
        setOver(true);
      },
      onDragOver(event) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = "copy";
      },
      onDragLeave(event) {
        if (!carriesFiles(event)) return;
        depth.current = Math.max(0, depth.current - 1);
        if (depth.current === 0) setOver(false);
      },
      onDrop(event) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.stopPropagation();
        depth.current = 0;
        setOver(false);
        const files = Array.from(event.dataTransfer.files);
        if (files.length > 0) onFiles(files);
      },
    },
  };
}

/**
 * While mounted, files dropped beside every drop target are ignored. A
 * browser, and so the app's window, would otherwise leave the page to show
 * the dropped file.
 */
export function useIgnoreStrayFileDrops() {
  useEffect(() => {
    const ignore = (event: globalThis.DragEvent) => {
      if (carriesFiles(event)) event.preventDefault();
    };
    window.addEventListener("dragover", ignore);
    window.addEventListener("drop", ignore);
    return () => {
      window.removeEventListener("dragover", ignore);
      window.removeEventListener("drop", ignore);
    };
  }, []);
}
