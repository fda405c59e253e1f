import type { ComponentChildren } from 'preact';
import { castShadow } from '../cast-shadow';

interface PageProps {
  title: string;
  actions?: ComponentChildren;
  children: ComponentChildren;
}

/** The column that every view is laid out in. */
export function Page({ title, actions, children }: PageProps) {
  return (
    <div class="studio-container">
      <header class="page-header">
        <h1 class="page-title">{title}</h1>
        {actions && <div class="header-actions">{actions}</div>}
      </header>
      {children}
    </div>
  );
}

interface CardProps {
  title?: string;
  /** Shown at the right of the title. */
  aside?: ComponentChildren;
  roomy?: boolean;
  children: ComponentChildren;
}

export function Card({ title, aside, roomy, children }: CardProps) {
  return (
    <section ref={castShadow} class={roomy ? 'card' : 'card card-compact'}>
      {title && (
        <div class="card-header">
          <h2 class="card-title">{title}</h2>
          {aside}
        </div>
      )}
      {children}
    </section>
  );
}

export function Field({ label, children }: { label: string; children: ComponentChildren }) {
  return (
    <div class="field">
      <span class="field-label">{label}</span>
      {children}
    </div>
  );
}

export function MonoBadge({ children }: { children: ComponentChildren }) {
  return <span class="badge badge-mono">{children}</span>;
}
