import { readdir, readFile } from 'node:fs/promises';

/** The web processes that the program `pid` started. */
export async function webProcessesOf(pid) {
  const children = (await readFile(`/proc/${pid}/task/${pid}/children`, 'utf8')).match(/\d+/g);
  const named = await Promise.all(
    (children ?? []).map(async (child) => [child, await readFile(`/proc/${child}/comm`, 'utf8')]),
  );
  return named.filter(([, name]) => name.startsWith('WebKitWebProces')).map(([child]) => child);
}

/** How many threads the process `pid` runs. */
export async function threadCount(pid) {
  return (await readdir(`/proc/${pid}/task`)).length;
}
