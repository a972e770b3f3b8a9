import { motion } from "../../frame/motion/elements";
import { FADE_IN } from "../../frame";
import { DollarSign } from "../../frame/icons";

export function BidsEmptyState() {
  return (
    <motion.div {...FADE_IN} className="text-center py-16">
      <DollarSign className="h-16 w-16 text-text-muted mx-auto mb-4" />
      <h3 className="text-text-primary text-xl font-medium mb-2">No bids found</h3>
      <p className="text-text-secondary">Try adjusting your filters</p>
    </motion.div>
  );
}
