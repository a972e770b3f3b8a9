/** The filter choice that filters nothing; never sent to the backend. */
export const ALL = "ALL";
export type FilterChoice<T extends string> = T | typeof ALL;
