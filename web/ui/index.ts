// The UI kit pages build on. Icons live in "./icons" (one of them is named Link).
export * from "./mergeClasses";
export * from "./motion";
export * from "./primitives";
export * from "./controls";
export * from "./layout";
export { useDebouncedValue } from "./useDebouncedValue";
export { StoreAnswerView, type ShownAnswer, type StoreAnswerViewProps } from "./StoreAnswerView";
