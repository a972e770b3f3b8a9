import { fireEvent } from "@testing-library/react";

// Test helper: drags as the browser reports them. jsdom has no DataTransfer,
// so the events carry a plain object with the fields the handlers read.

/** A drag of files in from the desktop. */
export const filesDrag = (files: File[]) => ({ dataTransfer: { types: ["Files"], files, dropEffect: "none" } });

/**
 * A drag of files in from the file manager as the desktop window's web view
 * reports it: their URIs only, and no files on the event.
 */
export const fileUrisDrag = (uris: string[]) => ({
  dataTransfer: { types: ["text/uri-list", "text/html"], files: [], dropEffect: "none", getData: () => uris.join("\r\n") },
});

/** Drags `files` onto `target` and drops them there. */
export function dropFiles(target: Element, files: File[]) {
  fireEvent.dragEnter(target, filesDrag(files));
  fireEvent.dragOver(target, filesDrag(files));
  fireEvent.drop(target, filesDrag(files));
}
