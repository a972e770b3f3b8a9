import { Button, FailureNotice, Modal } from "../../ui";
import { formatDateTime } from "../../domain";
import { restoreBackup, useStoreSave, type Backup, type RestoredBackup } from "../../data/store";
import { RotateCw } from "../../ui/icons";

export interface RestoreBackupDialogProps {
  backup: Backup;
  onClose: () => void;
  onRestored: (answer: RestoredBackup) => void;
}

/** Asks before the store is replaced by one of its backups. */
export function RestoreBackupDialog({ backup, onClose, onRestored }: RestoreBackupDialogProps) {
  const { saving, failure, save } = useStoreSave();
  async function confirm() {
    const outcome = await save(() => restoreBackup(backup.name));
    if (outcome.ok) onRestored(outcome.value);
  }
  // Once the restore is sent, the dialog stays until the answer says how it went.
  const close = () => {
    if (!saving) onClose();
  };
  return (
    <Modal isOpen onClose={close} title="Restore Backup" className="max-w-md">
      <div className="space-y-4">
        {failure && <FailureNotice message={failure.message} />}
        <p className="text-text-secondary">
          Restore the backup of <span className="text-text-primary font-medium">{formatDateTime(backup.createdAt)}</span>?
          The store as it is now is kept as a backup first.
        </p>
        <div className="flex gap-3 pt-2">
          <Button type="button" variant="secondary" className="flex-1" disabled={saving} onClick={close}>
            Cancel
          </Button>
          <Button type="button" className="flex-1" loading={saving} onClick={() => void confirm()}>
            {!saving && <RotateCw className="h-4 w-4" />}
            Restore
          </Button>
        </div>
      </div>
    </Modal>
  );
}
