import { useEffect, useRef, useState, type CSSProperties, type DragEvent, type ReactNode } from "react";
import { mergeClasses } from "../mergeClasses";

/**
 * How a drag carries files. Browsers name files dragged in from the desktop
 * "Files" and hand them to the drop event. The desktop window's web view
 * names them only by their URIs ("text/uri-list") and gives the page no file
 * for them, but it does give the files to a file input they are dropped on:
 * for those drags the target lays an invisible file input over itself. A drag
 * inside the page (a photo moved in a gallery) carries neither and is left to
 * its own handlers.
 */
type DragKind = "files" | "file-uris";

function dragKind(event: { dataTransfer: DataTransfer | null }): DragKind | null {
  const types = Array.from(event.dataTransfer?.types ?? []);
  if (types.includes("Files")) return "files";
  if (types.includes("text/uri-list")) return "file-uris";
  return null;
}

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
  /**
   * Rendered inside the target, which must be positioned: the file input that
   * takes the window's drops. It stays mounted (the engine hands the files to
   * the input it saw under the pointer, after the drop event) and only takes
   * the pointer while such a drag is over the target.
   */
  dropInput: ReactNode;
  /**
   * For anything laid over the whole target while files are over it (a
   * highlight): the part of a scrolled target that is in sight.
   */
  overlayStyle?: CSSProperties;
}

/** Makes an element take files dropped onto it; without `onFiles` it takes none. */
export function useFileDrop(onFiles: ((files: File[]) => void) | undefined): FileDrop {
  const [overWith, setOverWith] = useState<DragKind | null>(null);
  // The part of the target in sight when the drag came in: a scrolled dialog
  // has its input over what the user sees, not over its first screen.
  const [inSight, setInSight] = useState<{ top: number; height: number } | null>(null);
  // Entering a child fires enter there before leave here: count the depth so
  // that the highlight does not flicker while the pointer crosses children.
  const depth = useRef(0);
  if (!onFiles) return { over: false, dropProps: {}, dropInput: null };
  const overlayStyle: CSSProperties | undefined = inSight ? { top: inSight.top, height: inSight.height, bottom: "auto" } : undefined;

  const dropInput = (
    <input
      type="file"
      multiple
      tabIndex={-1}
      aria-hidden
      data-file-drop=""
      className={mergeClasses("absolute inset-0 h-full w-full opacity-0", overWith === "file-uris" ? "z-20 cursor-copy" : "pointer-events-none")}
      style={overWith === "file-uris" ? overlayStyle : undefined}
      onChange={(event) => {
        const files = Array.from(event.target.files ?? []);
        event.target.value = "";
        if (files.length > 0) onFiles(files);
      }}
    />
  );

  return {
    over: overWith !== null,
    overlayStyle,
    dropInput,
    dropProps: {
      onDragEnter(event) {
        const kind = dragKind(event);
        if (kind === null) return;
        // For URIs the engine's own handling must go on: it is what fills the input.
        if (kind === "files") event.preventDefault();
        if (depth.current === 0 && event.currentTarget instanceof HTMLElement) {
          const target = event.currentTarget;
          setInSight(target.scrollHeight > target.clientHeight ? { top: target.scrollTop, height: target.clientHeight } : null);
        }
        depth.current += 1;
        setOverWith(kind);
      },
      onDragOver(event) {
        if (dragKind(event) !== "files") return;
        event.preventDefault();
        event.dataTransfer.dropEffect = "copy";
      },
      onDragLeave(event) {
        if (dragKind(event) === null) return;
        depth.current = Math.max(0, depth.current - 1);
        if (depth.current === 0) setOverWith(null);
      },
      onDrop(event) {
        const kind = dragKind(event);
        if (kind === null) return;
        depth.current = 0;
        setOverWith(null);
        if (kind === "file-uris") return;  // the input's change brings the files
        event.preventDefault();
        event.stopPropagation();
        const files = Array.from(event.dataTransfer.files);
        if (files.length > 0) onFiles(files);
      },
    },
  };
}

/**
 * While mounted, files dropped beside every drop target are ignored. A
 * browser would otherwise leave the page to show the dropped file (the
 * desktop window refuses to leave the app by itself).
 */
export function useIgnoreStrayFileDrops() {
  useEffect(() => {
    const ignore = (event: globalThis.DragEvent) => {
      if (dragKind(event) === "files") event.preventDefault();
    };
    window.addEventListener("dragover", ignore);
    window.addEventListener("drop", ignore);
    return () => {
      window.removeEventListener("dragover", ignore);
      window.removeEventListener("drop", ignore);
    };
  }, []);
}
