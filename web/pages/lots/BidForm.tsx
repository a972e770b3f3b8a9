import { useState, type FormEvent } from "react";
import { Button, FailureNotice, FormField, Input, errorProps } from "../../ui";
import { checkBidFields, formatCurrency, type StoreBid, type StoreLot } from "../../domain";
import { placeBid, useStoreSave } from "../../data/store";
import { Gavel } from "../../ui/icons";
import { EMPTY_BID_FIELDS, buildBidRequest, type BidFields } from "./finishForms";
import { useFieldRefusals } from "./useFieldRefusals";

export interface BidFormProps {
  lot: StoreLot;
  onPlaced: (bid: StoreBid) => void;
}

/** Records a bid on a live lot; the form empties once the bid is saved. */
export function BidForm({ lot, onPlaced }: BidFormProps) {
  const [fields, setFields] = useState<BidFields>(EMPTY_BID_FIELDS);
  const { saving, failure, fieldErrors: storeErrors, save } = useStoreSave();
  const { fieldErrors, passes } = useFieldRefusals(storeErrors);
  const set = (name: "bidderId" | "bidderName" | "amount") => (event: { target: { value: string } }) =>
    setFields((before) => ({ ...before, [name]: event.target.value }));

  async function handleSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (!passes(checkBidFields(fields))) return;
    const outcome = await save(() => placeBid(lot.id, buildBidRequest(fields)));
    if (!outcome.ok) return;
    setFields(EMPTY_BID_FIELDS);
    onPlaced(outcome.value);
  }

  const floor = lot.currentBid
    ? `More than the current bid of ${formatCurrency(lot.currentBid)}`
    : `At least the starting price of ${formatCurrency(lot.startingPrice)}`;

  return (
    <form onSubmit={handleSubmit} className="space-y-4 border border-border rounded-lg p-4">
      <h3 className="text-text-primary font-semibold flex items-center gap-2">
        <Gavel className="h-4 w-4 text-nv-yellow" />
        Record a Bid
      </h3>
      {failure && <FailureNotice message={failure.message} />}
      <div className="grid grid-cols-2 gap-4">
        <FormField id="bidderId" label="Bidder ID" error={fieldErrors.bidderId}>
          <Input id="bidderId" required placeholder="buyer123" value={fields.bidderId} onChange={set("bidderId")} {...errorProps("bidderId", fieldErrors.bidderId)} />
        </FormField>
        <FormField id="bidderName" label="Bidder Name" error={fieldErrors.bidderName}>
          <Input id="bidderName" placeholder="Optional" value={fields.bidderName} onChange={set("bidderName")} {...errorProps("bidderName", fieldErrors.bidderName)} />
        </FormField>
      </div>
      <div className="grid grid-cols-2 gap-4 items-end">
        <FormField id="bidAmount" label="Amount" error={fieldErrors.amount}>
          <Input id="bidAmount" type="number" step="0.01" required placeholder="0.00" value={fields.amount} onChange={set("amount")} {...errorProps("bidAmount", fieldErrors.amount)} />
        </FormField>
        <label className="flex items-center gap-2 h-10 text-sm text-text-secondary">
          <input
            type="checkbox"
            className="h-4 w-4 accent-nv-yellow"
            checked={fields.isAutoBid}
            onChange={(event) => setFields((before) => ({ ...before, isAutoBid: event.target.checked }))}
          />
          Auto bid
        </label>
      </div>
      <div className="flex items-center justify-between gap-4">
        <p className="text-text-subtle text-xs">{floor}</p>
        <Button type="submit" size="sm" loading={saving}>
          Record Bid
        </Button>
      </div>
    </form>
  );
}
