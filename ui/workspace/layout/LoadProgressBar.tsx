import "./loadProgress.css";

export interface LoadProgressBarProps {
  /** The name of the file being opened. */
  name: string;
  /** The share done, from 0 to 1; null while it cannot be measured. */
  progress: number | null;
  /** The thin bar of a tab instead of the document area's wide one. */
  compact?: boolean;
}

/** What the progress of opening a file is called, for the bar's label and the document area. */
export function openingLabel(name: string): string {
  return `Opening ${name}…`;
}

/** A progress bar of a file being opened: it fills with the share done, or moves while that is unknown. */
export function LoadProgressBar({ name, progress, compact = false }: LoadProgressBarProps) {
  const percent = progress === null ? null : Math.round(progress * 100);
  return (
    <div
      className={compact ? "load-progress compact" : "load-progress"}
      role="progressbar"
      aria-label={openingLabel(name)}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent ?? undefined}
    >
      <div
        className={percent === null ? "load-progress-fill unknown" : "load-progress-fill"}
        style={percent === null ? undefined : { width: `${percent}%` }}
      />
    </div>
  );
}
