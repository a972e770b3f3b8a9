import { forwardRef, type ReactNode } from "react";
import { motion } from "../motion/elements";
import { type HTMLMotionProps } from "motion/react-sync";
import { buttonClasses, type ButtonSize, type ButtonVariant } from "./buttonClasses";
import { LoadingSpinner } from "./LoadingSpinner";

export interface ButtonProps extends Omit<HTMLMotionProps<"button">, "children"> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  loading?: boolean;
  children?: ReactNode;
}

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { className, variant = "primary", size = "md", loading = false, disabled, children, ...props },
  ref,
) {
  const inactive = Boolean(disabled) || loading;
  return (
    <motion.button
      ref={ref}
      className={buttonClasses(variant, size, className)}
      disabled={inactive}
      whileHover={{ scale: inactive ? 1 : 1.02 }}
      whileTap={{ scale: inactive ? 1 : 0.98 }}
      {...props}
    >
      {loading && <LoadingSpinner />}
      {children}
    </motion.button>
  );
});
Button.displayName = "Button";
