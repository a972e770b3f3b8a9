import { motion } from "../motion/elements";
import { FADE_IN } from "../motion";
import { LoaderCircle } from "../icons";

export interface LoadingStateProps {
  /** What is being loaded, e.g. "Loading lots…". */
  text: string;
}

/** Stands where a page's data will be until its first answer arrives. */
export function LoadingState({ text }: LoadingStateProps) {
  return (
    <motion.div {...FADE_IN} role="status" className="flex items-center justify-center gap-2 py-16 text-text-muted text-sm">
      <LoaderCircle className="h-5 w-5 animate-spin" />
      {text}
    </motion.div>
  );
}
