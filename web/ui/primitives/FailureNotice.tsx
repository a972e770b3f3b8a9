import type { ReactNode } from "react";
import { mergeClasses } from "../mergeClasses";
import { CircleAlert } from "../icons";

export interface FailureNoticeProps {
  message: string;
  /** Buttons beside the message, e.g. "Try again". */
  children?: ReactNode;
  className?: string;
}

/** A failed load or save, said plainly where the user is looking. */
export function FailureNotice({ message, children, className }: FailureNoticeProps) {
  return (
    <div
      role="alert"
      className={mergeClasses(
        "flex items-start gap-3 rounded-lg border border-error/40 bg-error/10 px-4 py-3 text-sm text-text-primary",
        className,
      )}
    >
      <CircleAlert className="h-5 w-5 shrink-0 text-error" />
      <p className="flex-1 whitespace-pre-line">{message}</p>
      {children !== undefined && <div className="flex shrink-0 gap-2">{children}</div>}
    </div>
  );
}
