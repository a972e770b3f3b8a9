// Motion elements (`motion.div`, `motion.span`, ...) as Motion's lightweight
// components: their animation and gesture features are loaded once, at the
// root, by `MotionFeatures`, which keeps the drag and layout machinery that no
// screen uses out of the bundle.
export * as motion from "motion/react-m";
