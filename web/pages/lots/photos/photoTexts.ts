/** What a dialog says while photo files are dragged over it. */
export const PHOTO_DROP_TEXT = "Drop photos to add them to this lot";
