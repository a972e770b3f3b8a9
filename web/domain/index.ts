export * from "./platform";
export * from "./lotStatus";
export * from "./filter";
export type * from "./records";
export type * from "./storeRecords";
export * from "./badgeClasses";
export * from "./formatCurrency";
export * from "./formatDateTime";
export * from "./fieldLimits";
