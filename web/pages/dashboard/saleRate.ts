/**
 * Sold lots as a share of the lots that ended, e.g. "88%"; "0%" when none
 * ended. Multiplying before dividing keeps exact halves exact (23 of 40 is
 * 57.5, not 57.49999…), so they round up as they should.
 */
export function saleRate(totalSold: number, totalNoSale: number): string {
  const ended = totalSold + totalNoSale;
  if (!(ended > 0)) return "0%";
  return `${Math.round((totalSold * 100) / ended)}%`;
}
