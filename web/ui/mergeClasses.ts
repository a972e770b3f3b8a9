import { clsx, type ClassValue } from "clsx";
import { extendTailwindMerge } from "tailwind-merge";

// Teach tailwind-merge the theme's own shadow and animation so that
// `shadow-input` counts as a shadow (not a shadow colour) and
// `animate-border-beam` conflicts with other animations. Colour tokens need
// no entry: any non-size name after `text-` already reads as a colour.
const mergeTailwind = extendTailwindMerge({
  extend: {
    theme: {
      shadow: ["input"],
      animate: ["border-beam"],
    },
  },
});

/** Joins class inputs; of two conflicting utility classes the later wins. */
export function mergeClasses(...inputs: ClassValue[]): string {
  return mergeTailwind(clsx(inputs));
}
