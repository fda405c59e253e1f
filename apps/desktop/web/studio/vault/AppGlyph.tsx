import type { ComponentChildren } from 'preact';
import { classes } from '../../shared/classes';
import type { AppIconsMap, VaultEntry } from '../../shared/types';
import { resolveEntryIcon } from './app-icons';

const filled = (path: string) => (
  <svg width="14" height="14" viewBox="0 0 24 24" aria-hidden="true">
    <path d={path} fill="currentColor" fill-rule="evenodd" />
  </svg>
);

const outlined = (size: number, strokeWidth: number, shapes: ComponentChildren) => (
  <svg
    width={size}
    height={size}
    viewBox="0 0 24 24"
    fill="none"
    stroke="currentColor"
    stroke-width={strokeWidth}
    stroke-linecap="round"
    stroke-linejoin="round"
    aria-hidden="true"
  >
    {shapes}
  </svg>
);

const speechBubble = () =>
  filled(
    'M12 2a10 10 0 1 1-4.8 18.8L2 22l1.3-5.1A10 10 0 0 1 12 2Z' +
      'M8.6 7C7.6 7.3 7 8.2 7 9.2c0 3.5 4.3 7.8 7.8 7.8 1 0 1.9-.6 2.2-1.6l-2.6-1.9-1.3 1.1a8 8 0 0 1-3.7-3.7l1.1-1.3Z',
  );

const camera = () =>
  outlined(
    14,
    2.1,
    <>
      <rect x="3" y="3" width="18" height="18" rx="5" />
      <circle cx="12" cy="12" r="4" />
      <circle cx="17.5" cy="6.5" r="1" fill="currentColor" stroke="none" />
    </>,
  );

const star = () =>
  filled(
    'M12 1l1.7 6.8 6.1-3.6-3.6 6.1L23 12l-6.8 1.7 3.6 6.1-6.1-3.6L12 23l-1.7-6.8-6.1 3.6 3.6-6.1L1 12l6.8-1.7-3.6-6.1 6.1 3.6Z',
  );

const prompt = () => outlined(13, 2.2, <path d="M4 7l6 5-6 5M12 19h8" />);

const foldedBand = () =>
  filled('M17 2l5 2.5v15L17 22l-9-8-4 3-2-1.5L6 12 2 8.5 4 7l4 3ZM17 7.5 11 12l6 4.5Z');

const aperture = () =>
  outlined(
    14,
    2,
    <>
      <circle cx="12" cy="12" r="9" />
      <circle cx="12" cy="12" r="3.5" />
      <path d="M12 8.5h8.2M9 13.8 4.9 6.6M15 13.8l-4.1 7.1" />
    </>,
  );

const plainWindow = () =>
  outlined(
    13,
    2,
    <>
      <rect x="3" y="4" width="18" height="16" rx="3" />
      <path d="M3 9h18" />
    </>,
  );

/** The first match wins, so a chat open in a browser gets the chat's glyph. */
const GLYPHS = [
  { words: /whatsapp/i, tint: 'whatsapp', draw: speechBubble },
  { words: /instagram/i, tint: 'instagram', draw: camera },
  { words: /claude|anthropic/i, tint: 'claude', draw: star },
  { words: /terminal|powershell|cmd|iterm/i, tint: 'terminal', draw: prompt },
  { words: /code|cursor|antigravity|zed/i, tint: 'vscode', draw: foldedBand },
  { words: /chrome|edge|firefox|brave|browser/i, tint: 'browser', draw: aperture },
];

/** The application that received a recording's text: its own icon, or else a drawn stand-in. */
export function AppGlyph({ entry, icons }: { entry: VaultEntry; icons: AppIconsMap }) {
  const name = entry.targetApp ?? 'App';
  const image = resolveEntryIcon(entry, icons);
  const glyph = GLYPHS.find(({ words }) => words.test(name));
  return (
    <span
      class={classes('vault-app-icon', image ? 'real' : glyph?.tint)}
      role="img"
      title={name}
      aria-label={name}
    >
      {image ? (
        <img class="vault-app-real-icon" src={image} alt={name} title={name} />
      ) : (
        (glyph?.draw ?? plainWindow)()
      )}
    </span>
  );
}
