import { motion } from "../motion/elements";
import { BrandLogo } from "./BrandLogo";
import { NAV_LINKS } from "./navLinks";
import { SidebarNavLink } from "./SidebarNavLink";
import { useSidebar } from "./sidebarContext";
import { revealed } from "./sidebarMotion";

export function SidebarContent() {
  const { open } = useSidebar();
  return (
    <div className="flex flex-col h-full">
      <div className="mb-8">
        <BrandLogo collapsed={!open} />
      </div>
      <nav aria-label="Pages" className="flex flex-col gap-2 flex-1">
        {NAV_LINKS.map((link) => (
          <SidebarNavLink key={link.href} link={link} />
        ))}
      </nav>
      {/* The border and padding stay while the rail is closed; only the text goes. */}
      <div className="mt-auto pt-4 border-t border-border">
        <motion.div className="text-text-muted text-xs" animate={revealed(open, "block")}>
          Gavelry v1.0.0
        </motion.div>
      </div>
    </div>
  );
}
