import { forwardRef, type ComponentPropsWithoutRef, type MouseEvent } from "react";
import { motion } from "../motion/elements";
import { useMotionTemplate, useMotionValue } from "motion/react-sync";
import { mergeClasses } from "../mergeClasses";

export type InputProps = ComponentPropsWithoutRef<"input">;

/** A text field whose 2 px rim glows yellow around the pointer while it is over the control. */
export const Input = forwardRef<HTMLInputElement, InputProps>(function Input({ className, type, ...props }, ref) {
  // Motion values restyle the wrapper on every move without re-rendering.
  const mouseX = useMotionValue(0);
  const mouseY = useMotionValue(0);
  // 100 px while hovered, 0 otherwise; the switch is immediate.
  const glowRadius = useMotionValue(0);
  const background = useMotionTemplate`radial-gradient(${glowRadius}px circle at ${mouseX}px ${mouseY}px, var(--nv-yellow), transparent 80%)`;

  function handleMouseMove(event: MouseEvent<HTMLDivElement>) {
    const rect = event.currentTarget.getBoundingClientRect();
    mouseX.set(event.clientX - rect.left);
    mouseY.set(event.clientY - rect.top);
  }

  return (
    <motion.div
      style={{ background }}
      onMouseMove={handleMouseMove}
      onMouseEnter={() => glowRadius.set(100)}
      onMouseLeave={() => glowRadius.set(0)}
      className="p-[2px] rounded-lg transition duration-300 group/input"
    >
      <input
        ref={ref}
        type={type}
        className={mergeClasses(
          "flex h-10 w-full border-none bg-dark-primary shadow-input rounded-md px-3 py-2 text-sm text-white file:border-0 file:bg-transparent file:text-sm file:font-medium placeholder:text-zinc-500 focus-visible:outline-none focus-visible:ring-[2px] focus-visible:ring-nv-yellow disabled:cursor-not-allowed disabled:opacity-50 group-hover/input:shadow-none transition duration-400",
          className,
        )}
        {...props}
      />
    </motion.div>
  );
});
Input.displayName = "Input";
