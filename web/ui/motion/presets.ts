import type { Transition } from "motion/react-sync";

// The recurring motions, spread onto motion elements by name
// (`<motion.div {...HEADER_ENTRANCE}>`). Each leaves the way it came when it
// sits in a presence group. Presets without a transition move by the
// library's default transition; add a delay with `withDelay`.

export interface MotionPreset {
  initial: Record<string, number | string>;
  animate: Record<string, number | string>;
  exit?: Record<string, number | string>;
  transition?: Transition;
}

export const HEADER_ENTRANCE = {
  initial: { opacity: 0, y: -20 },
  animate: { opacity: 1, y: 0 },
  exit: { opacity: 0, y: -20 },
} satisfies MotionPreset;

export const FADE_IN = {
  initial: { opacity: 0 },
  animate: { opacity: 1 },
  exit: { opacity: 0 },
} satisfies MotionPreset;

export const SLIDE_IN_FROM_LEFT = {
  initial: { opacity: 0, x: -20 },
  animate: { opacity: 1, x: 0 },
  exit: { opacity: 0, x: -20 },
} satisfies MotionPreset;

export const SLIDE_IN_FROM_RIGHT = {
  initial: { opacity: 0, x: 20 },
  animate: { opacity: 1, x: 0 },
  exit: { opacity: 0, x: 20 },
} satisfies MotionPreset;

export const RISE_IN = {
  initial: { opacity: 0, y: 20 },
  animate: { opacity: 1, y: 0 },
  exit: { opacity: 0, y: 20 },
} satisfies MotionPreset;

export const SMALL_RISE_IN = {
  initial: { opacity: 0, y: 10 },
  animate: { opacity: 1, y: 0 },
  exit: { opacity: 0, y: 10 },
} satisfies MotionPreset;

export const CELL_POP_IN = {
  initial: { opacity: 0, scale: 0.9 },
  animate: { opacity: 1, scale: 1 },
  exit: { opacity: 0, scale: 0.9 },
} satisfies MotionPreset;

export const MENU_POP_IN = {
  initial: { opacity: 0, scale: 0.95, y: -10 },
  animate: { opacity: 1, scale: 1, y: 0 },
  exit: { opacity: 0, scale: 0.95, y: -10 },
} satisfies MotionPreset;

export const PANEL_COLLAPSE = {
  initial: { height: 0, opacity: 0 },
  animate: { height: "auto", opacity: 1 },
  exit: { height: 0, opacity: 0 },
} satisfies MotionPreset;

export const DIALOG_SPRING = {
  initial: { scale: 0.95, opacity: 0, y: 20 },
  animate: { scale: 1, opacity: 1, y: 0 },
  exit: { scale: 0.95, opacity: 0, y: 20 },
  transition: { type: "spring", stiffness: 300, damping: 25 },
} satisfies MotionPreset;

export const DRAWER_SLIDE = {
  initial: { x: "-100%", opacity: 0 },
  animate: { x: 0, opacity: 1 },
  exit: { x: "-100%", opacity: 0 },
  transition: { duration: 0.3, ease: "easeInOut" },
} satisfies MotionPreset;

/** A bar growing from nothing to `percent` of its track, across or upwards. */
export function barGrowth(percent: number, delay: number, axis: "width" | "height" = "width"): MotionPreset {
  return {
    initial: { [axis]: 0 },
    animate: { [axis]: `${percent}%` },
    transition: { duration: 0.5, ease: "easeOut", delay },
  };
}

/**
 * The preset started `delay` seconds late. A transition holding only a delay
 * keeps the default timing, so the preset's own transition (if any) is kept.
 */
export function withDelay<P extends MotionPreset>(preset: P, delay: number): P {
  return { ...preset, transition: { ...preset.transition, delay } };
}
