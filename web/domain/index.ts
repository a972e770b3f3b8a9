export * from "./platform";
export * from "./lotStatus";
export * from "./filter";
export type * from "./records";
export * from "./badgeClasses";
export * from "./formatCurrency";
export * from "./formatDateTime";
