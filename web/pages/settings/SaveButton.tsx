import { Button } from "../../ui";
import { Check, Save } from "../../ui/icons";

/** "Saved" for a while after a save; what a save does is the page's business. */
export function SaveButton({ saved, onSave, disabled }: { saved: boolean; onSave: () => void; disabled?: boolean }) {
  return (
    <Button variant="primary" onClick={onSave} disabled={disabled} className={saved ? "bg-success hover:bg-success" : undefined}>
      {saved ? <Check className="h-5 w-5" /> : <Save className="h-5 w-5" />}
      {saved ? "Saved" : "Save Changes"}
    </Button>
  );
}
