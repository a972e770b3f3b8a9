import { fieldOf, type ExportFault, type ExportLotReview, type ExportReview, type ListingChange, type PlatformInfo } from "../../../data/store";
import type { ListingPlatform } from "../../../domain";

// Which of a review's faults the review itself can mend, and the change
// that mends each: a listing member set for this platform, or the reserve
// cleared or kept off it. Pure: the dialog sends the changes.

/** The listing members a fault names that a value typed in the review mends. */
export const MENDED_BY_VALUE = ["category", "condition", "shippingProfile", "lotNumber", "title", "description"] as const;
export type MendedMember = (typeof MENDED_BY_VALUE)[number];

/** Members a fault on several lots is mended for all of them at once: the same value fits each. */
const SHARED_MEMBERS: readonly MendedMember[] = ["category", "condition", "shippingProfile"];

export const mendedMember = (fault: ExportFault): MendedMember | null =>
  (MENDED_BY_VALUE as readonly string[]).includes(fault.field) ? (fault.field as MendedMember) : null;

export const isReserveFault = (fault: ExportFault) => fault.field === "reservePrice";

/** The listing change that sets `member` to `value` on `platform`; an empty value clears it. */
export function memberChange(platform: ListingPlatform, member: MendedMember, value: string): ListingChange {
  const text = value.trim();
  return { platform, [member]: text === "" ? null : text };
}

/** A fault that several lots share, mended in one step. */
export interface SharedFault {
  member: MendedMember;
  lots: ExportLotReview[];
}

/** The members at fault on two lots or more, each with those lots, in the order the review first names them. */
export function sharedFaults(review: ExportReview): SharedFault[] {
  const byMember = new Map<MendedMember, ExportLotReview[]>();
  for (const lot of review.lots) {
    for (const member of new Set(lot.faults.map(mendedMember))) {
      if (member === null || !SHARED_MEMBERS.includes(member)) continue;
      byMember.set(member, [...(byMember.get(member) ?? []), lot]);
    }
  }
  return [...byMember].filter(([, lots]) => lots.length > 1).map(([member, lots]) => ({ member, lots }));
}

/** The platform's own values for a member, for the review's fields to offer. */
export function memberChoices(info: PlatformInfo | undefined, member: MendedMember) {
  return fieldOf(info, member)?.choices ?? [];
}
