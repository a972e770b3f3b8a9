import { Fragment } from "react";
import { motion } from "../motion/elements";
import { Link } from "react-router";
import { revealed } from "./sidebarMotion";

const PRODUCT_NAME = "Gavelry";

/** "Gavelry" as runs of one capital letter and the lower-case letters after it. */
function wordMarkRuns(name: string): { capital: string; rest: string }[] {
  return (name.match(/[A-Z][^A-Z]*/g) ?? []).map((run) => ({ capital: run[0], rest: run.slice(1) }));
}

export interface BrandLogoProps {
  collapsed?: boolean;
}

export function BrandLogo({ collapsed = false }: BrandLogoProps) {
  return (
    <Link to="/" className="flex items-center gap-2">
      <motion.img
        src="/logo-g.jpg"
        alt="Gavelry"
        className="h-10 w-10 rounded-lg object-cover"
        whileHover={{ scale: 1.05 }}
        transition={{ duration: 0.2, ease: "easeOut" }}
      />
      {/* The logo's alt text names the link; the word mark beside it would only say it again. */}
      <motion.div aria-hidden="true" className="flex items-baseline" animate={revealed(!collapsed, "flex")}>
        {wordMarkRuns(PRODUCT_NAME).map(({ capital, rest }, index) => (
          <Fragment key={index}>
            <span className="text-nv-yellow font-bold text-xl">{capital}</span>
            {rest && <span className="text-text-primary font-medium text-lg">{rest}</span>}
          </Fragment>
        ))}
      </motion.div>
    </Link>
  );
}
