import { createFocusTrap } from "focus-trap";
import { useEffect, useRef, type RefObject } from "react";

export interface DialogFocusOptions {
  /** Where focus goes once it closes, rather than to the element that had it before. */
  returnTo?: RefObject<HTMLElement | null>;
}

/**
 * While `active`, the keyboard stays in `panel`: focus moves onto the panel
 * itself when it opens (so that no control shows a focus ring the pointer
 * did not ask for, and Tab goes on to the first one), Tab and Shift+Tab wrap
 * at its ends, Escape asks `onEscape`, and once it closes focus goes back to
 * the element that had it (or to `returnTo`), or to the page's main area
 * when that is gone (a deleted lot's menu). Pointer presses outside still
 * reach the overlay. An Escape that a part of the panel has already taken
 * (its keydown's default prevented, as the enlarged photo does) is left to it.
 */
export function useDialogFocus(
  panel: RefObject<HTMLElement | null>,
  active: boolean,
  onEscape: () => void,
  { returnTo }: DialogFocusOptions = {},
) {
  const escape = useRef(onEscape);
  useEffect(() => {
    escape.current = onEscape;
  });

  useEffect(() => {
    const node = panel.current;
    if (!active || node === null) return;
    const trap = createFocusTrap(node, {
      initialFocus: node,
      fallbackFocus: node,
      // The dialog's owner decides whether it closes (one may be busy); closing deactivates the trap.
      // focus-trap hears Escape on the document as it bubbles, after the panel's own handlers.
      escapeDeactivates: (event) => {
        if (!event.defaultPrevented) escape.current();
        return false;
      },
      allowOutsideClick: true,
      // At once, not a frame later: a dialog that follows this one in the
      // same render (the photos step after the create form) must find the
      // opener focused, to return to it in turn.
      delayReturnFocus: false,
      setReturnFocus: (before) => {
        const target = returnTo?.current ?? before;
        return target.isConnected && target !== document.body ? target : (document.querySelector<HTMLElement>("main") ?? false);
      },
    });
    trap.activate();
    return () => {
      trap.deactivate();
    };
  }, [active, panel, returnTo]);
}
