// The dashboard's empty state leads to the lots page with its create form
// already open; the wish travels as route state, so the URL stays "/lots".

const OPEN_CREATE_FORM = "openCreateForm";

export const CREATE_LOT_LINK = { to: "/lots", state: { [OPEN_CREATE_FORM]: true } } as const;

/** Whether the route state asks the lots page to open its create form. */
export function asksForCreateForm(state: unknown): boolean {
  return typeof state === "object" && state !== null && (state as Record<string, unknown>)[OPEN_CREATE_FORM] === true;
}
