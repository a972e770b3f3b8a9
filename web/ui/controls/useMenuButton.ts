import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";

type Landing = "first" | "last";

/**
 * A button that opens a menu of actions, for the keyboard as well as the
 * pointer. A click toggles the menu and leaves focus on the button; Enter,
 * Space or Down open it on its first item, Up on its last. In the menu the
 * arrows move round the items (Home and End to the ends), Enter and Space
 * pick one, Escape closes it and returns to the button, and Tab closes it
 * and moves on. Spread `buttonProps` on the button, `menuProps` on the menu
 * and `itemProps` on each item; `picked` before acting on an item closes
 * the menu with focus back on the button, where a dialog the item opens
 * finds it (and returns it) on closing.
 */
export function useMenuButton() {
  const [open, setOpen] = useState(false);
  const [landing, setLanding] = useState<Landing | null>(null);
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const buttonId = useId();
  const menuId = useId();

  const items = () => Array.from(menu.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? []);

  // Items exist once the menu has rendered: the key that opened it lands there.
  useEffect(() => {
    if (!open || landing === null) return;
    const all = items();
    (landing === "first" ? all[0] : all[all.length - 1])?.focus();
    setLanding(null);
  }, [open, landing]);

  function openOn(where: Landing) {
    setOpen(true);
    setLanding(where);
  }

  function closeToButton() {
    setOpen(false);
    button.current?.focus();
  }

  function onButtonKeyDown(event: KeyboardEvent) {
    if (event.key === "ArrowDown" || event.key === "Enter" || event.key === " ") openOn("first");
    else if (event.key === "ArrowUp") openOn("last");
    else if (event.key === "Escape" && open) setOpen(false);
    else return;
    event.preventDefault();
  }

  function onMenuKeyDown(event: KeyboardEvent) {
    const all = items();
    const at = all.indexOf(document.activeElement as HTMLElement);
    const moveTo = (index: number) => all[(index + all.length) % all.length]?.focus();
    if (event.key === "ArrowDown") moveTo(at + 1);
    else if (event.key === "ArrowUp") moveTo(at < 0 ? -1 : at - 1);
    else if (event.key === "Home") moveTo(0);
    else if (event.key === "End") moveTo(-1);
    else if (event.key === "Escape") closeToButton();
    else {
      if (event.key === "Tab") setOpen(false);
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  }

  return {
    open,
    buttonProps: {
      ref: button,
      id: buttonId,
      "aria-haspopup": "menu" as const,
      "aria-expanded": open,
      "aria-controls": open ? menuId : undefined,
      onClick: () => setOpen((wasOpen) => !wasOpen),
      onKeyDown: onButtonKeyDown,
    },
    menuProps: { ref: menu, id: menuId, role: "menu", "aria-labelledby": buttonId, onKeyDown: onMenuKeyDown },
    itemProps: { role: "menuitem", tabIndex: -1 },
    picked: closeToButton,
  };
}
