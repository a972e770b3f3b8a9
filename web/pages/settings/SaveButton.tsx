import { Button } from "../../ui";
import { Check, Save } from "../../ui/icons";

/** Confirms on screen only: nothing is written, sent or logged. */
export function SaveButton({ saved, onSave }: { saved: boolean; onSave: () => void }) {
  return (
    <Button variant="primary" onClick={onSave} className={saved ? "bg-success hover:bg-success" : undefined}>
      {saved ? <Check className="h-5 w-5" /> : <Save className="h-5 w-5" />}
      {saved ? "Saved" : "Save Changes"}
    </Button>
  );
}
