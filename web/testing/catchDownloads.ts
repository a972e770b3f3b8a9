import { afterEach, beforeEach, vi } from "vitest";

// Test helper: the files a page saves through saveFile (an object URL and a
// clicked download link), with their names and bytes. jsdom has no object URLs.

export interface Download {
  fileName: string;
  text: () => Promise<string>;
}

export function catchDownloads(): Download[] {
  const downloads: Download[] = [];
  beforeEach(() => {
    downloads.length = 0;
    const blobs = new Map<string, Blob>();
    URL.createObjectURL = (blob: Blob) => {
      const url = `blob:gavelry/${blobs.size + 1}`;
      blobs.set(url, blob);
      return url;
    };
    URL.revokeObjectURL = () => {};
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      const blob = blobs.get(this.href);
      if (blob) downloads.push({ fileName: this.download, text: () => blob.text() });
    });
  });
  afterEach(() => {
    Reflect.deleteProperty(URL, "createObjectURL");
    Reflect.deleteProperty(URL, "revokeObjectURL");
  });
  return downloads;
}
