import type { LucideIcon } from "lucide-react";
import type { ReactNode } from "react";

// The toolbar's two kinds of control. A button's title is also its accessible name. Pressing a button
// does not take the focus from the editor, so a command acts on the selection the user made.

export interface IconButtonProps {
  readonly title: string;
  readonly icon: LucideIcon | string;
  readonly onClick: () => void;
  readonly disabled?: boolean;
  readonly active?: boolean;
  readonly recommended?: boolean;
  /** Exposed as a toggle (`aria-pressed`) when given. */
  readonly pressed?: boolean;
  /** Lucide's default stroke instead of the toolbar's lighter one. */
  readonly defaultStroke?: boolean;
}

/** A toolbar button with a Lucide icon (or a text glyph). */
export function IconButton(props: IconButtonProps) {
  const { title, icon: Icon, onClick, disabled = false, active = false, recommended = false, pressed } = props;
  const className = `icon-button${active ? " active" : ""}${recommended ? " recommended" : ""}`;
  return (
    <button
      type="button"
      className={className}
      title={title}
      aria-label={title}
      aria-pressed={pressed}
      disabled={disabled}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
    >
      {typeof Icon === "string" ? (
        <span className="icon-glyph" aria-hidden="true">
          {Icon}
        </span>
      ) : (
        <Icon size={18} strokeWidth={props.defaultStroke ? undefined : 1.9} aria-hidden="true" />
      )}
    </button>
  );
}

export interface ToolbarSelectProps {
  readonly className?: string;
  readonly title: string;
  readonly label?: string;
  readonly value: string;
  readonly options: readonly { readonly value: string; readonly label: string }[];
  readonly onChange: (value: string) => void;
  readonly disabled?: boolean;
  /** Text shown before the select inside its label element. */
  readonly caption?: ReactNode;
  readonly active?: boolean;
}

/** A select, with a caption ("Code:", "Zoom:") when given. */
export function ToolbarSelect(props: ToolbarSelectProps) {
  const select = (
    <select
      className={props.caption ? undefined : props.className}
      title={props.title}
      aria-label={props.label ?? props.title}
      value={props.value}
      disabled={props.disabled}
      onChange={(event) => props.onChange(event.target.value)}
    >
      {props.options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>
  );
  if (!props.caption) return select;
  return (
    <label className={`${props.className ?? ""}${props.active ? " active" : ""}`}>
      <span>{props.caption}</span>
      {select}
    </label>
  );
}
