import { mergeClasses } from "../mergeClasses";

export type ButtonVariant = "primary" | "secondary" | "danger" | "ghost" | "outline";
export type ButtonSize = "sm" | "md" | "lg";

const BASE =
  "relative inline-flex items-center justify-center gap-2 font-semibold rounded-lg transition-all duration-200 focus:outline-none focus:ring-2 focus:ring-offset-2 focus:ring-offset-dark-primary disabled:opacity-50 disabled:cursor-not-allowed";

// The theme has no hover shade of the brand yellow: the primary button's
// hover feedback is its scale alone.
const VARIANTS: Readonly<Record<string, string>> = {
  primary: "bg-nv-yellow text-black focus:ring-nv-yellow shadow-lg shadow-nv-yellow/20",
  secondary: "bg-dark-tertiary text-white border border-border hover:bg-dark-hover focus:ring-border",
  danger: "bg-danger text-white hover:opacity-90 focus:ring-accent-red shadow-lg shadow-accent-red/20",
  ghost: "bg-transparent text-zinc-400 hover:text-white hover:bg-dark-tertiary focus:ring-border",
  outline: "bg-transparent text-nv-yellow border border-nv-yellow hover:bg-nv-yellow hover:text-black focus:ring-nv-yellow",
};

const SIZES: Readonly<Record<string, string>> = {
  sm: "px-3 py-1.5 text-xs",
  md: "px-5 py-2.5 text-sm",
  lg: "px-6 py-3 text-base",
};

/** A variant or size outside its table adds nothing, leaving the base styling. */
export function buttonClasses(variant: string, size: string, className?: string): string {
  const pick = (table: Readonly<Record<string, string>>, key: string) => (Object.hasOwn(table, key) ? table[key] : "");
  return mergeClasses(BASE, pick(VARIANTS, variant), pick(SIZES, size), className);
}
