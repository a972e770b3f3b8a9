import { ChevronDown, Funnel } from "../icons";
import { mergeClasses } from "../mergeClasses";
import { Button } from "./Button";

export interface FiltersButtonProps {
  open: boolean;
  onToggle: () => void;
}

/** Opens and closes a filter panel: yellow while open, its chevron turned over. */
export function FiltersButton({ open, onToggle }: FiltersButtonProps) {
  return (
    <Button variant={open ? "primary" : "secondary"} onClick={onToggle} aria-expanded={open}>
      <Funnel className="h-5 w-5" />
      Filters
      <ChevronDown className={mergeClasses("h-4 w-4 transition-transform", open && "rotate-180")} />
    </Button>
  );
}
