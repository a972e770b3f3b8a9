import { useState, type FormEvent } from "react";
import { Button, FailureNotice, FormField, Input, errorProps } from "../../ui";
import { checkSaleFields, type StoreBid, type StoreLot } from "../../domain";
import { changeLotStatus, useStoreSave } from "../../data/store";
import { DollarSign } from "../../ui/icons";
import { buildSaleRequest, initialSaleFields, type SaleFields } from "./finishForms";
import { useFieldRefusals } from "./useFieldRefusals";

export interface SaleFormProps {
  lot: StoreLot;
  /** The bid that holds the lot, whose bidder the form offers as the winner. */
  winning?: StoreBid;
  onFinished: (lot: StoreLot) => void;
}

/** Closes an ended auction: a sale at the winning bid, or no sale. */
export function SaleForm({ lot, winning, onFinished }: SaleFormProps) {
  const [fields, setFields] = useState<SaleFields>(() => initialSaleFields(lot, winning));
  const { saving, failure, fieldErrors: storeErrors, save } = useStoreSave();
  const { fieldErrors, passes } = useFieldRefusals(storeErrors);
  const [pending, setPending] = useState<"sale" | "noSale" | null>(null);
  const set = (name: keyof SaleFields) => (event: { target: { value: string } }) =>
    setFields((before) => ({ ...before, [name]: event.target.value }));

  async function finish(kind: "sale" | "noSale") {
    // No sale sends none of the fields.
    if (!passes(kind === "sale" ? checkSaleFields(fields) : {})) return;
    setPending(kind);
    const outcome = await save(() =>
      kind === "sale"
        ? changeLotStatus(lot.id, buildSaleRequest(fields), "record the sale")
        : changeLotStatus(lot.id, { status: "NO_SALE" }, "record no sale"),
    );
    setPending(null);
    if (outcome.ok) onFinished(outcome.value);
  }

  function handleSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    void finish("sale");
  }

  return (
    <form onSubmit={handleSubmit} className="space-y-4 border border-border rounded-lg p-4">
      <h3 className="text-text-primary font-semibold flex items-center gap-2">
        <DollarSign className="h-4 w-4 text-success" />
        Record the Sale
      </h3>
      {failure && <FailureNotice message={failure.message} />}
      <div className="grid grid-cols-2 gap-4">
        <FormField id="winningBid" label="Winning Bid" error={fieldErrors.winningBid}>
          <Input id="winningBid" type="number" step="0.01" placeholder="The current bid" value={fields.winningBid} onChange={set("winningBid")} {...errorProps("winningBid", fieldErrors.winningBid)} />
        </FormField>
        <FormField id="winnerName" label="Winner Name" error={fieldErrors.winnerName}>
          <Input id="winnerName" placeholder="Optional" value={fields.winnerName} onChange={set("winnerName")} {...errorProps("winnerName", fieldErrors.winnerName)} />
        </FormField>
      </div>
      <div className="flex gap-3">
        <Button type="button" variant="secondary" className="flex-1" disabled={saving} loading={pending === "noSale"} onClick={() => void finish("noSale")}>
          No Sale
        </Button>
        <Button type="submit" className="flex-1" disabled={saving} loading={pending === "sale"}>
          Record Sale
        </Button>
      </div>
    </form>
  );
}
