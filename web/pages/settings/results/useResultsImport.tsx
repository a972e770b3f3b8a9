import { useCallback, useState, type ReactNode } from "react";
import { ResultsImportDialog } from "./ResultsImportDialog";

/** Starts a results import from the row's chooser or from files dropped anywhere on the page. */
export interface ResultsImporter {
  /** Takes the first CSV file among `files`; says so when there is none. */
  take: (files: readonly File[]) => void;
  /** Why the last files dropped were not taken. */
  refusal: string | null;
  /** The open import, if any: render it once, anywhere. */
  dialog: ReactNode;
}

/** A CSV file by its name or its type: the desktop's drops often carry no type. */
export const isCsvFile = (file: File) => /\.csv$/i.test(file.name) || file.type === "text/csv";

export function useResultsImport(): ResultsImporter {
  const [chosen, setChosen] = useState<{ file: File; attempt: number } | null>(null);
  const [refusal, setRefusal] = useState<string | null>(null);

  const take = useCallback((files: readonly File[]) => {
    const report = files.find(isCsvFile);
    if (!report) {
      setRefusal(`${files.map((file) => file.name).join(", ")}: a results report must be a CSV file.`);
      return;
    }
    setRefusal(null);
    // A new attempt each time, so that the same file chosen again is read afresh.
    setChosen((current) => ({ file: report, attempt: (current?.attempt ?? 0) + 1 }));
  }, []);

  const dialog = chosen && <ResultsImportDialog key={chosen.attempt} file={chosen.file} onClose={() => setChosen(null)} onDropFiles={take} />;
  return { take, refusal, dialog };
}
