import { arrayOf, isNumber, isRecord, isText, optional, shaped } from "../shapes";

/** One fault the backend names: a JSON field, a cell of an imported file, or a lot of an export. */
export interface FieldError {
  field?: string;
  message: string;
  row?: number;
  column?: string;
  /** The export's lot at fault: its id, its lot number, and when it went out before (a duplicate). */
  lot?: string;
  lotId?: string;
  exportedAt?: string;
}

/** The body of a failure answer (application/problem+json); every member may be missing. */
export interface Problem {
  type?: string;
  title?: string;
  status?: number;
  detail?: string;
  errors?: FieldError[];
  /** The id under which the server logged this failure. */
  requestId?: string;
}

const isFieldError = shaped<FieldError>({
  field: optional(isText),
  message: isText,
  row: optional(isNumber),
  column: optional(isText),
  lot: optional(isText),
  lotId: optional(isText),
  exportedAt: optional(isText),
});

export const isProblem = shaped<Problem>({
  type: optional(isText),
  title: optional(isText),
  status: optional(isNumber),
  detail: optional(isText),
  errors: optional(arrayOf(isFieldError)),
  requestId: optional(isText),
});

/** The problem in a failure answer's text, or an empty one when the text holds none. */
export function readProblem(text: string): Problem {
  const value = readJsonObject(text);
  return value !== undefined && isProblem(value) ? value : {};
}

/** A failure answer's text as a JSON object, members beyond the problem's own included; undefined when it is none. */
export function readJsonObject(text: string): Record<string, unknown> | undefined {
  try {
    const value: unknown = JSON.parse(text);
    return isRecord(value) ? value : undefined;
  } catch {
    return undefined;
  }
}

/** The reason to show for a failure status: the backend's detail, else its title, else the status. */
export function problemReason(status: number, problem: Problem): string {
  return problem.detail || problem.title || `the server answered with status ${status}`;
}

/** What a failure answer says: the reason to show, the fields at fault and the id the server logged it under. */
export function readRefusal(status: number, text: string, headerRequestId: string | null) {
  const problem = readProblem(text);
  return { reason: problemReason(status, problem), errors: problem.errors ?? [], requestId: problem.requestId ?? headerRequestId };
}

/** The backend's messages by field name, several for one field joined into one line. */
export function messagesByField(errors: readonly FieldError[]): Record<string, string> {
  const byField: Record<string, string> = {};
  for (const { field, message } of errors) {
    if (!field) continue;
    byField[field] = byField[field] ? `${byField[field]} ${message}` : message;
  }
  return byField;
}
