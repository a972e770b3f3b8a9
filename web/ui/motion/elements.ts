// Motion elements (`motion.div`, `motion.span`, ...) as Motion's lightweight
// components: their animation and gesture features are loaded once, at the
// root, by `MotionFeatures`, which keeps the drag and layout machinery that no
// screen uses out of the bundle. Everything else of Motion is imported from
// "motion/react-sync": "motion/react" is made for builds that fetch its drag
// and layout code later, and in our single-file build it costs that code plus
// a lazy initialiser around every module of the animation engine.
export * as motion from "motion/react-m";
