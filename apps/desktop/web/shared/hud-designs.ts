/** The pill's designs in display order. `kind` names the figure of the picker's thumbnail. */
export const HudDesigns = [
  { id: 'liquid_minimal', label: 'Liquid Minimal', kind: 'bars' },
  { id: 'aura_ribbon', label: 'Aura Ribbon', kind: 'ribbon' },
  { id: 'compact_pulse', label: 'Compact Pulse', kind: 'pulse_dot' },
  { id: 'prism_wave', label: 'Prism Wave', kind: 'bars' },
  { id: 'orbital_dots', label: 'Orbital Dots', kind: 'dots' },
  { id: 'mercury_drop', label: 'Mercury Drop', kind: 'blob' },
  { id: 'aurora_veil', label: 'Aurora Veil', kind: 'ribbon' },
  { id: 'pulse_ring', label: 'Pulse Ring', kind: 'ring' },
  { id: 'zen_line', label: 'Zen Line', kind: 'line' },
  { id: 'velvet_bars', label: 'Velvet Bars', kind: 'velvet' },
  { id: 'ember_spark', label: 'Ember Spark', kind: 'ember' },
  { id: 'crystal_eq', label: 'Crystal EQ', kind: 'seg_eq' },
] as const;

export type HudStyle = (typeof HudDesigns)[number]['id'];
export type ThumbnailKind = (typeof HudDesigns)[number]['kind'];

export const PILL_SIZES = [
  { value: 'micro', label: 'Micro' },
  { value: 'compact', label: 'Compact' },
  { value: 'standard', label: 'Standard' },
] as const;
