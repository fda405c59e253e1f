import type { AppConfig } from '../../shared/types';
import type { ConfigProps } from '../core-state';

type Flag = { [M in keyof AppConfig]: AppConfig[M] extends boolean ? M : never }[keyof AppConfig];

/** Makes the props that tie a control to one member of the settings. */
export function bindings({ config, onUpdateConfig }: ConfigProps) {
  const setter =
    <M extends keyof AppConfig>(member: M) =>
    (value: AppConfig[M]) =>
      onUpdateConfig({ ...config, [member]: value });

  return {
    setter,
    choice: <M extends keyof AppConfig>(member: M) => ({
      value: config[member],
      onChoose: setter(member),
    }),
    flag: (member: Flag) => ({ on: config[member], onChange: setter(member) }),
  };
}
