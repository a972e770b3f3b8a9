import { useRef } from "react";
import { Button } from "../../../ui";
import { PHOTO_FILE_TYPES } from "../../../data/store";
import { ImagePlus } from "../../../ui/icons";

export interface AddPhotosButtonProps {
  onFiles: (files: File[]) => void;
  disabled?: boolean;
}

/**
 * Opens the system's file chooser: the button clicks a file input, so the
 * desktop window shows its own dialog. Each choice is read once and the
 * input emptied, so the same files can be chosen again.
 */
export function AddPhotosButton({ onFiles, disabled = false }: AddPhotosButtonProps) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <input
        ref={input}
        type="file"
        accept={PHOTO_FILE_TYPES}
        multiple
        tabIndex={-1}
        aria-label="Photo files"
        className="sr-only"
        disabled={disabled}
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          event.target.value = "";
          onFiles(files);
        }}
      />
      <Button type="button" variant="secondary" size="sm" disabled={disabled} onClick={() => input.current?.click()}>
        <ImagePlus className="h-4 w-4" />
        Add photos
      </Button>
    </>
  );
}
