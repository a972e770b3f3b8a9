import type { CSSProperties } from "react";
import { mergeClasses } from "../mergeClasses";

export interface BorderBeamProps {
  className?: string;
  /** Side of the moving square and corner radius of its path, in px. */
  size?: number;
  /** Seconds per lap. */
  duration?: number;
  /** Where on itself the square sits on the path, in percent. */
  anchor?: number;
  borderWidth?: number;
  colorFrom?: string;
  colorTo?: string;
  /** Seconds into the first lap at start. */
  delay?: number;
}

/** A light streak circling the border of its positioned parent. */
export function BorderBeam({
  className,
  size = 200,
  duration = 15,
  anchor = 90,
  borderWidth = 1.5,
  colorFrom = "#F1C40F",
  colorTo = "#4396FD",
  delay = 0,
}: BorderBeamProps) {
  const style = {
    "--size": size,
    "--duration": duration,
    "--anchor": anchor,
    "--border-width": borderWidth,
    "--color-from": colorFrom,
    "--color-to": colorTo,
    "--delay": `-${delay}s`,
  } as CSSProperties;

  return (
    <div
      style={style}
      className={mergeClasses(
        "absolute inset-0 rounded-[inherit] [border:calc(var(--border-width)*1px)_solid_transparent]",
        // Only the border ring shows: the padding box is masked out.
        "![mask-clip:padding-box,border-box] ![mask-composite:intersect] [mask:linear-gradient(transparent,transparent),linear-gradient(white,white)]",
        "after:absolute after:aspect-square after:w-[calc(var(--size)*1px)] after:animate-border-beam after:[animation-delay:var(--delay)] after:[background:linear-gradient(to_left,var(--color-from),var(--color-to),transparent)] after:[offset-anchor:calc(var(--anchor)*1%)_50%] after:[offset-path:rect(0_auto_auto_0_round_calc(var(--size)*1px))]",
        className,
      )}
    />
  );
}
