import type { HudStyle } from '../../shared/hud-designs';
import {
  drawCompactPulse,
  drawCrystalEq,
  drawLiquidMinimal,
  drawPrismWave,
  drawVelvetBars,
} from './bar-figures';
import {
  drawAuraRibbon,
  drawAuroraVeil,
  drawEmberSpark,
  drawMercuryDrop,
  drawZenLine,
} from './curve-figures';
import type { Frame } from './drawing';
import { drawOrbitalDots, drawPulseRing } from './round-figures';

interface Figure {
  slotCount: number;
  draw: (frame: Frame) => void;
}

const FIGURES: Record<HudStyle, Figure> = {
  liquid_minimal: { slotCount: 9, draw: drawLiquidMinimal },
  aura_ribbon: { slotCount: 20, draw: drawAuraRibbon },
  compact_pulse: { slotCount: 13, draw: drawCompactPulse },
  prism_wave: { slotCount: 13, draw: drawPrismWave },
  orbital_dots: { slotCount: 7, draw: drawOrbitalDots },
  mercury_drop: { slotCount: 20, draw: drawMercuryDrop },
  aurora_veil: { slotCount: 20, draw: drawAuroraVeil },
  pulse_ring: { slotCount: 12, draw: drawPulseRing },
  zen_line: { slotCount: 20, draw: drawZenLine },
  velvet_bars: { slotCount: 11, draw: drawVelvetBars },
  ember_spark: { slotCount: 20, draw: drawEmberSpark },
  crystal_eq: { slotCount: 11, draw: drawCrystalEq },
};

const UNKNOWN_DESIGN: Figure = { slotCount: 20, draw: drawLiquidMinimal };

export const figureOf = (design: HudStyle): Figure => FIGURES[design] ?? UNKNOWN_DESIGN;
