import { UiDefaultConfig } from './defaults';
import { isObject } from './normalize';
import type { AppConfig, PortableConfigBundle } from './types';

/** A bundle or bare settings, as JSON text or already parsed. */
export type PortableConfigInput = string | object;

export const bundleOf = (config: AppConfig): PortableConfigBundle => ({
  exportedAt: new Date().toISOString(),
  config,
});

const isRecord = (value: unknown): value is object => isObject(value) && !Array.isArray(value);

const isSetting = (name: string) =>
  name !== 'schemaVersion' && Object.hasOwn(UiDefaultConfig, name);

/**
 * Throws unless the input holds at least one setting. Missing settings take their defaults, so any
 * other JSON file, picked by mistake, would reset them all and empty the dictionary.
 */
export function readBundle(input: PortableConfigInput): PortableConfigBundle {
  const value: unknown = typeof input === 'string' ? JSON.parse(input) : input;
  const isBundle = isRecord(value) && ('config' in value || 'exportedAt' in value);
  const bundle = isBundle ? (value as PortableConfigBundle) : bundleOf(value as AppConfig);
  if (!isRecord(bundle.config) || !Object.keys(bundle.config).some(isSetting)) {
    throw new Error('Expected a settings object');
  }
  return bundle;
}
