import { useId, useRef, type ReactNode } from "react";
import { motion } from "../motion/elements";
import { AnimatePresence } from "motion/react-sync";
import { DIALOG_SPRING, FADE_IN } from "../motion/presets";
import { mergeClasses } from "../mergeClasses";
import { CloseGlyph } from "./CloseGlyph";
import { useDialogFocus } from "./useDialogFocus";
import { useFileDrop } from "./useFileDrop";

export interface ModalProps {
  isOpen: boolean;
  onClose: () => void;
  children?: ReactNode;
  className?: string;
  title?: string;
  /** Makes the whole dialog take files dropped onto it. */
  onDropFiles?: (files: File[]) => void;
  /** What the highlight says while files are dragged over the dialog. */
  dropText?: string;
}

/**
 * A dialog over a dimmed, blurred page. A click on the overlay closes it
 * (including a press that starts in the panel and ends outside); clicks in
 * the panel stay there. The keyboard stays inside while it is open (see
 * useDialogFocus): Escape closes it, and focus goes back where it was.
 */
export function Modal({ isOpen, onClose, children, className, title, onDropFiles, dropText = "Drop the files here" }: ModalProps) {
  const { over, dropProps, dropInput, overlayStyle } = useFileDrop(onDropFiles);
  const titleId = useId();
  const panel = useRef<HTMLDivElement>(null);
  useDialogFocus(panel, isOpen, onClose);
  return (
    <AnimatePresence>
      {isOpen && (
        <motion.div
          {...FADE_IN}
          className="fixed inset-0 z-50 flex items-center justify-center bg-black/80 backdrop-blur-sm p-4"
          onClick={onClose}
        >
          <motion.div
            {...DIALOG_SPRING}
            ref={panel}
            tabIndex={-1}
            className={mergeClasses(
              "relative focus:outline-none bg-dark-card border border-border rounded-2xl shadow-2xl w-full max-w-lg max-h-[90vh] overflow-y-auto",
              className,
            )}
            role="dialog"
            aria-modal="true"
            aria-labelledby={title ? titleId : undefined}
            onClick={(event) => event.stopPropagation()}
            {...dropProps}
          >
            {title && (
              <div className="flex justify-between items-center p-6 border-b border-border">
                <h2 id={titleId} className="text-xl font-semibold text-white">
                  {title}
                </h2>
                <button type="button" aria-label="Close" onClick={onClose} className="text-zinc-400 hover:text-white transition-colors p-1">
                  <CloseGlyph />
                </button>
              </div>
            )}
            <div className="p-6">{children}</div>
            {dropInput}
            {over && (
              <div style={overlayStyle} className="pointer-events-none absolute inset-0 z-30 flex items-center justify-center rounded-2xl border-2 border-dashed border-nv-yellow bg-nv-yellow/10">
                <p className="rounded-lg bg-dark-card px-4 py-2 text-sm font-semibold text-nv-yellow shadow-lg">{dropText}</p>
              </div>
            )}
          </motion.div>
        </motion.div>
      )}
    </AnimatePresence>
  );
}
