import { useRef, useState, type DragEventHandler, type MouseEvent, type ReactNode } from "react";
import { motion } from "../motion/elements";
import { mergeClasses } from "../mergeClasses";

export interface SpotlightSurfaceProps {
  children?: ReactNode;
  className?: string;
  spotlightColor?: string;
  /** For a surface that takes dropped files (see useFileDrop). */
  dropProps?: {
    onDragEnter?: DragEventHandler;
    onDragOver?: DragEventHandler;
    onDragLeave?: DragEventHandler;
    onDrop?: DragEventHandler;
  };
}

/** A surface with a soft glow that follows the pointer while it is over it. */
export function SpotlightSurface({
  children,
  className,
  spotlightColor = "rgba(241, 196, 15, 0.15)",
  dropProps,
}: SpotlightSurfaceProps) {
  const surfaceRef = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState({ x: 0, y: 0 });
  const [lit, setLit] = useState(false);

  function handleMouseMove(event: MouseEvent<HTMLDivElement>) {
    const surface = surfaceRef.current;
    if (!surface) return;
    const rect = surface.getBoundingClientRect();
    setPosition({ x: event.clientX - rect.left, y: event.clientY - rect.top });
  }

  return (
    <div
      ref={surfaceRef}
      className={mergeClasses("relative overflow-hidden", className)}
      onMouseMove={handleMouseMove}
      onMouseEnter={() => setLit(true)}
      onMouseLeave={() => setLit(false)}
      {...dropProps}
    >
      <motion.div
        className="pointer-events-none absolute -inset-px transition-opacity duration-300"
        style={{
          opacity: lit ? 1 : 0,
          background: `radial-gradient(600px circle at ${position.x}px ${position.y}px, ${spotlightColor}, transparent 40%)`,
        }}
      />
      {children}
    </div>
  );
}
