import { Check, Copy, type LucideIcon } from 'lucide-preact';
import { classes } from '../../shared/classes';
import { castShadow } from '../cast-shadow';

interface IconButtonProps {
  label: string;
  title?: string;
  icon: LucideIcon;
  size: number;
  /** Classes on top of the plain icon button's. */
  variant?: string;
  disabled?: boolean;
  /** Turns the icon and disables the button. */
  busy?: boolean;
  expanded?: boolean;
  onClick: (event: MouseEvent) => void;
}

export function IconButton(props: IconButtonProps) {
  const { label, title = label, icon: Icon, size, variant, disabled, busy, expanded } = props;
  return (
    <button
      ref={castShadow}
      type="button"
      class={classes('btn btn-icon', variant)}
      title={title}
      aria-label={label}
      aria-expanded={expanded}
      disabled={disabled || busy}
      onClick={props.onClick}
    >
      <Icon size={size} class={classes(busy && 'spin')} />
    </button>
  );
}

type CopyButtonProps = Pick<IconButtonProps, 'size' | 'disabled' | 'onClick'> & { copied: boolean };

export function CopyButton({ copied, ...button }: CopyButtonProps) {
  return (
    <IconButton
      {...button}
      label="Copy transcript"
      icon={copied ? Check : Copy}
      variant={classes(copied && 'copied')}
    />
  );
}
