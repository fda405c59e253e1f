export const sum = (values: number[]) => values.reduce((total, value) => total + value, 0);

/** Zero for an empty list. */
export const mean = (values: number[]) => (values.length > 0 ? sum(values) / values.length : 0);

export const clamp = (value: number, min: number, max: number) =>
  Math.min(max, Math.max(min, value));

/** The list `make(0)` … `make(count - 1)`. */
export const times = <T>(count: number, make: (index: number) => T) =>
  Array.from({ length: count }, (_, index) => make(index));
