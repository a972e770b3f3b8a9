/**
 * A Data Management row's name and the line under it. The rows only a store
 * shows are `subtle`: their line in the muted grey that keeps its contrast.
 */
export function RowText({ title, line, subtle = false }: { title: string; line: string; subtle?: boolean }) {
  return (
    <div>
      <p className="text-text-primary font-medium">{title}</p>
      <p className={subtle ? "text-text-subtle text-sm" : "text-text-muted text-sm"}>{line}</p>
    </div>
  );
}
