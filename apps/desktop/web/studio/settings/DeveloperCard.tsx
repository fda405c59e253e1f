import { ChevronDown, ChevronUp, CodeXml } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { Card } from '../controls/layout';
import { Segmented } from '../controls/Segmented';
import type { ConfigProps } from '../core-state';
import { bindings } from './bindings';

const LIVE_TYPING_MODES = [
  { value: 'off', label: 'Off' },
  { value: 'live_smart', label: 'Live + Smart' },
  { value: 'live_direct', label: 'Live Direct' },
] as const;

const VAD_MODES = [
  { value: 'auto', label: 'Auto (Fast)' },
  { value: 'manual', label: 'Manual' },
] as const;

function Row(props: { label: string; help: string; children: ComponentChildren }) {
  return (
    <div class="dev-row">
      <div>
        <div class="switch-label">{props.label}</div>
        <div class="field-help">{props.help}</div>
      </div>
      {props.children}
    </div>
  );
}

export function DeveloperCard(props: ConfigProps) {
  const bind = bindings(props);
  const [open, setOpen] = useState(false);
  const Chevron = open ? ChevronUp : ChevronDown;
  return (
    <Card>
      <button
        type="button"
        class="dev-accordion-head"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <span class="icon-label">
          <CodeXml size={15} strokeWidth={1.85} class="ink-secondary" />
          <span class="card-title">Developer</span>
        </span>
        <Chevron size={15} class="ink-secondary" />
      </button>
      {open && (
        <div class="dev-accordion-body">
          <Row
            label="Live Text-Box Typing"
            help="Stream words directly into focused box while speaking"
          >
            <Segmented
              label="Live Text-Box Typing mode"
              choices={LIVE_TYPING_MODES}
              {...bind.choice('liveTypingMode')}
            />
          </Row>
          <Row label="Streaming VAD" help="Auto finalizes segments on pauses for faster stop">
            <Segmented label="Streaming VAD mode" choices={VAD_MODES} {...bind.choice('vadMode')} />
          </Row>
        </div>
      )}
    </Card>
  );
}
