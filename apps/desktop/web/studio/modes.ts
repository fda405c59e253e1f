import type { TranscriptionMode } from '../shared/types';

export const modeLabel = (mode: TranscriptionMode) => (mode === 'SMART' ? 'Smart' : 'Verbatim');
