import { useCallback, useRef } from "react";
import type { StoreLot } from "../../../domain";
import { loadLot } from "../../../data/store";

/**
 * Asks for the lot afresh and hands it on, so a card follows its photos'
 * count and cover. It works after the dialog has gone too: a batch that a
 * closed dialog stopped still tells the list what it left behind.
 */
export function useLotRefresh(lotId: StoreLot["id"], onLotChanged: (lot: StoreLot) => void): () => void {
  const latest = useRef(onLotChanged);
  latest.current = onLotChanged;
  return useCallback(() => {
    void loadLot(lotId).then((outcome) => {
      if (outcome.ok) latest.current(outcome.value);
    });
  }, [lotId]);
}
