import { motion } from "../../ui/motion/elements";
import { AnimatePresence } from "motion/react-sync";
import { MENU_POP_IN, mergeClasses, useMenuButton, useMouseEnter } from "../../ui";
import type { LotStatus } from "../../domain";
import { useInStoreMode } from "../../data";
import { EllipsisVertical } from "../../ui/icons";
import { lotMenuItems, type LotAction } from "./lotMenu";

export interface LotActionMenuProps {
  /** The lot's title, which names the menu's button. */
  title: string;
  status: LotStatus;
  onPick: (action: LotAction) => void;
}

// While the pointer is over the card its parts stand at different depths of
// one 3-D scene, and the nearer ones (figures, winning bid) would cover a
// panel left in the head's plane, hiding and blocking its lower items. The
// panel then stands this far in front of the head. At rest the parts are
// coplanar and the head's stacking order keeps the panel on top, without
// the blur a depth offset brings.
const PANEL_LIFT_PX = 20;
// The button lies in the head's own plane, and the engine's hit test picks
// between coplanar layers by rounding: on some of the button's pixels the
// head behind it took the click. A hair in front, it always wins.
const BUTTON_LIFT_PX = 1;

/**
 * The card's menu of actions. It closes when an item is picked, its button
 * is pressed again, or the keyboard leaves it (see useMenuButton); open
 * menus of other cards stay open.
 */
export function LotActionMenu({ title, status, onPick }: LotActionMenuProps) {
  const { open, buttonProps, menuProps, itemProps, picked } = useMenuButton();
  const [cardHovered] = useMouseEnter();
  const mode = useInStoreMode() ? "store" : "demo";

  function pick(action: LotAction) {
    picked();
    onPick(action);
  }

  return (
    <div className="relative [transform-style:preserve-3d]">
      <button
        type="button"
        {...buttonProps}
        aria-label={`Actions for ${title}`}
        style={cardHovered ? { transform: `translateZ(${BUTTON_LIFT_PX}px)` } : undefined}
        className="p-2 rounded-lg hover:bg-bg-tertiary text-text-secondary hover:text-text-primary transition-colors"
      >
        <EllipsisVertical className="h-4 w-4" />
      </button>
      <AnimatePresence>
        {open && (
          <motion.div
            {...MENU_POP_IN}
            {...menuProps}
            style={{ z: cardHovered ? PANEL_LIFT_PX : 0 }}
            className="absolute right-0 top-full mt-1 bg-bg-secondary border border-border rounded-lg shadow-xl z-10 py-1 min-w-[140px]"
          >
            {lotMenuItems(status, mode).map(({ action, text, icon: Icon, colour }) => (
              <button
                key={action}
                type="button"
                {...itemProps}
                onClick={() => pick(action)}
                className={mergeClasses(
                  "w-full px-4 py-2 text-left text-sm",
                  colour,
                  "hover:bg-bg-tertiary focus-visible:bg-bg-tertiary focus-visible:outline-none flex items-center gap-2",
                )}
              >
                <Icon className="h-4 w-4" />
                {text}
              </button>
            ))}
          </motion.div>
        )}
      </AnimatePresence>
    </div>
  );
}
