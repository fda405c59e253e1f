// What a program and the processes that it started use, as /proc tells it.
import { readdirSync, readFileSync } from 'node:fs';

const read = (path) => readFileSync(`/proc/${path}`, 'utf8');
const sum = (numbers) => numbers.reduce((total, number) => total + number, 0);
const threadsOf = (pid) => readdirSync(`/proc/${pid}/task`).map((id) => `${pid}/task/${id}`);

function family(pid) {
  const children = threadsOf(pid).flatMap(
    (thread) => read(`${thread}/children`).match(/\d+/g) ?? [],
  );
  return [pid, ...children.flatMap(family)];
}

/** The names of a process's threads, as the system shows them (at most 15 bytes). */
export function threadNames(pid) {
  return threadsOf(pid).map((thread) => read(`${thread}/comm`).trim());
}

export function ownUsage(pid) {
  return {
    threads: threadsOf(pid).length,
    openFiles: readdirSync(`/proc/${pid}/fd`).length,
    memoryMb: (read(`${pid}/smaps_rollup`).match(/^Pss:\s+(\d+)/m)[1] * 1024) / 1e6,
  };
}

/**
 * The memory that a program and its processes hold for themselves, in MB. Unlike their share of
 * the libraries they map, which moves whenever other programs map the same ones, it changes only
 * with what they do.
 */
export function familyOwnMemoryMb(pid) {
  const kilobytes = (member, name) =>
    Number(read(`${member}/smaps_rollup`).match(new RegExp(`^${name}:\\s+(\\d+)`, 'm'))[1]);
  const own = (member) => kilobytes(member, 'Pss_Anon') + kilobytes(member, 'Pss_Shmem');
  return (sum(family(pid).map(own)) * 1024) / 1e6;
}

export function familyUsage(pid) {
  const all = family(pid).map(ownUsage);
  const total = (name) => [name, sum(all.map((usage) => usage[name]))];
  return Object.fromEntries(Object.keys(all[0]).map(total));
}

export function familyCpuMs(pid) {
  const ticks = (stat) => sum(stat.split(') ')[1].split(' ').slice(11, 13).map(Number));
  return 10 * sum(family(pid).map((member) => ticks(read(`${member}/stat`))));
}
