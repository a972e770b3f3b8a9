import { motion } from "../motion/elements";
import { Link, useLocation, type LinkProps } from "react-router";
import { mergeClasses } from "../mergeClasses";
import type { NavLinkEntry } from "./navLinks";
import { useSidebar } from "./sidebarContext";
import { revealed } from "./sidebarMotion";

export interface SidebarNavLinkProps extends Omit<LinkProps, "to"> {
  link: NavLinkEntry;
}

export function SidebarNavLink({ link, className, ...props }: SidebarNavLinkProps) {
  const { open, animate } = useSidebar();
  // Exact string comparison: "/lots/" or "/LOTS" still shows the lots page but highlights nothing.
  const active = useLocation().pathname === link.href;

  return (
    // Named by its label even while the closed rail shows only the icon.
    <Link
      to={link.href}
      aria-label={link.label}
      aria-current={active ? "page" : undefined}
      className={mergeClasses(
        "flex items-center justify-start gap-2 group/sidebar py-2 px-3 rounded-lg transition-all duration-150",
        active ? "bg-nv-yellow text-nv-black" : "text-text-secondary hover:bg-bg-tertiary hover:text-text-primary",
        className,
      )}
      {...props}
    >
      <span className={active ? "text-nv-black" : "text-text-secondary group-hover/sidebar:text-text-primary"}>
        {link.icon}
      </span>
      <motion.span className="text-sm whitespace-pre" animate={revealed(!animate || open, "inline-block")}>
        {link.label}
      </motion.span>
    </Link>
  );
}
