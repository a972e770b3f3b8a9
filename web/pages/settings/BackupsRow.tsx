import { useState } from "react";
import { Button, FailureNotice, StoreAnswerView, mergeClasses } from "../../ui";
import { formatDateTime } from "../../domain";
import { backUpNow, loadBackups, useStoreAnswer, useStoreSave, type Backup, type BackupList } from "../../data/store";
import { Check, RotateCw, Save } from "../../ui/icons";
import { backupContents, backupKindLabel, backupSummary, formatBytes } from "./backupTexts";
import { RestoreBackupDialog } from "./RestoreBackupDialog";
import { RowText } from "./RowText";

export const POSTGRESQL_BACKUP_LINE = "A shared PostgreSQL database is backed up with its own tools: pg_dump and pg_restore.";

export interface BackupsRowProps {
  /**
   * Loads the document again, so that every part of the app reads the
   * restored store; tests pass a stub.
   */
  reloadPage?: () => void;
}

interface Restored {
  backup: Backup;
  savedAs: string;
}

function headerLine(list: BackupList | null): string {
  if (list === null) return "Copies of the store that can be restored";
  return list.supported ? backupSummary(list.backups.length, list.totalBytes, list.folder) : POSTGRESQL_BACKUP_LINE;
}

/**
 * The store's backups, newest first: a new one on demand, and any whole one
 * restored after a question. A shared PostgreSQL store keeps none here.
 */
export function BackupsRow({ reloadPage = () => window.location.reload() }: BackupsRowProps) {
  const answer = useStoreAnswer(loadBackups, []);
  const backingUp = useStoreSave();
  const [asking, setAsking] = useState<Backup | null>(null);
  const [restored, setRestored] = useState<Restored | null>(null);
  const list = answer.value;

  async function backUp() {
    setRestored(null);
    const outcome = await backingUp.save(backUpNow);
    if (outcome.ok) answer.reload();
  }

  return (
    <section aria-label="Backups" className="p-4 bg-bg-tertiary rounded-lg space-y-4">
      <div className="flex items-center justify-between gap-4">
        <RowText subtle title="Backups" line={headerLine(list)} />
        {list?.supported && (
          <Button variant="secondary" size="sm" className="shrink-0" loading={backingUp.saving} onClick={() => void backUp()}>
            {!backingUp.saving && <Save className="h-4 w-4" />}
            {backingUp.saving ? "Backing up…" : "Back up now"}
          </Button>
        )}
      </div>

      {backingUp.failure && <FailureNotice message={backingUp.failure.message} />}
      {restored && (
        <div className="flex items-center justify-between gap-4">
          <p role="status" className="flex items-center gap-2 text-success text-sm font-medium">
            <Check className="h-4 w-4 shrink-0" />
            Restored the backup of {formatDateTime(restored.backup.createdAt)}; the store as it was is kept as {restored.savedAs}.
          </p>
          <Button variant="secondary" size="sm" className="shrink-0" onClick={reloadPage}>
            Reload the app
          </Button>
        </div>
      )}

      <StoreAnswerView answer={answer} loadingText="Loading backups…">
        {({ supported, backups }) =>
          supported &&
          backups.length > 0 && (
            <ul aria-label="Backup files" className="divide-y divide-border">
              {backups.map((backup) => (
                <BackupItem key={backup.name} backup={backup} disabled={backingUp.saving} onRestore={() => setAsking(backup)} />
              ))}
            </ul>
          )
        }
      </StoreAnswerView>

      {asking && (
        <RestoreBackupDialog
          backup={asking}
          onClose={() => setAsking(null)}
          onRestored={({ savedAs }) => {
            setAsking(null);
            setRestored({ backup: asking, savedAs: savedAs.name });
            answer.reload();
          }}
        />
      )}
    </section>
  );
}

const LABEL = "px-2 py-0.5 rounded border text-xs font-medium bg-zinc-500/20 text-zinc-300 border-zinc-500/30";

function BackupItem({ backup, disabled, onRestore }: { backup: Backup; disabled: boolean; onRestore: () => void }) {
  const when = formatDateTime(backup.createdAt);
  const label = backupKindLabel(backup.kind);
  const contents = backupContents(backup);
  return (
    <li className="flex items-center justify-between gap-4 py-3">
      <div className="min-w-0">
        <p className="flex items-center gap-2 text-text-primary text-sm">
          {when}
          {label && <span className={LABEL}>{label}</span>}
        </p>
        <p className="text-text-subtle text-xs truncate">
          {formatBytes(backup.bytes)}
          {contents && (
            <>
              {" · "}
              <span className={mergeClasses(backup.damaged && "text-error font-medium")}>{contents}</span>
            </>
          )}
          {" · "}
          {backup.name}
        </p>
      </div>
      {!backup.damaged && (
        <Button variant="secondary" size="sm" className="shrink-0" disabled={disabled} onClick={onRestore}>
          <RotateCw className="h-4 w-4" />
          Restore <span className="sr-only">the backup of {when}</span>
        </Button>
      )}
    </li>
  );
}
