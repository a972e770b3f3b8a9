/** A Data Management row's name and the line under it. */
export function RowText({ title, line }: { title: string; line: string }) {
  return (
    <div>
      <p className="text-text-primary font-medium">{title}</p>
      <p className="text-text-muted text-sm">{line}</p>
    </div>
  );
}
