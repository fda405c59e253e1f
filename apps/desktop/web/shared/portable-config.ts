import { isObject } from './normalize';
import type { AppConfig, PortableConfigBundle } from './types';

/** A bundle or bare settings, as JSON text or already parsed. */
export type PortableConfigInput = string | object;

export const bundleOf = (config: AppConfig): PortableConfigBundle => ({
  exportedAt: new Date().toISOString(),
  config,
});

const isRecord = (value: unknown): value is object => isObject(value) && !Array.isArray(value);

/**
 * Throws unless the input holds a settings object. Missing settings take their defaults, so a
 * list, or a bundle that has lost its settings, would otherwise reset them all.
 */
export function readBundle(input: PortableConfigInput): PortableConfigBundle {
  const value: unknown = typeof input === 'string' ? JSON.parse(input) : input;
  const isBundle = isRecord(value) && ('config' in value || 'exportedAt' in value);
  const bundle = isBundle ? (value as PortableConfigBundle) : bundleOf(value as AppConfig);
  if (!isRecord(bundle.config)) throw new Error('Expected a settings object');
  return bundle;
}
