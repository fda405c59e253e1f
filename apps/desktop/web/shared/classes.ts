/** Joins class names, leaving out those whose condition failed. */
export const classes = (...names: (string | false | undefined)[]) =>
  names.filter(Boolean).join(' ');
