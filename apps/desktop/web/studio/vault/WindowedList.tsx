// A list that scrolls as if every row were there, but draws only those near the viewport. Two
// empty spacers stand in for the rest, sized from the rows' last known heights.

import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useLatest } from '../../shared/hooks';

/** Enough for fast scrolling to find rows ready, and for Tab to find the next one. */
const OVERSCAN_PX = 600;

/** The top edge of every row, followed by the bottom edge of the last. */
function edgesOf(heights: number[]): number[] {
  let edge = 0;
  return [0, ...heights.map((height) => (edge += height))];
}

/** The rows, from `first` up to but not including `end`, that reach into the given span. */
function rowsBetween(edges: number[], top: number, bottom: number) {
  const rowCount = edges.length - 1;
  const edgesAbove = (y: number) => edges.findLastIndex((edge) => edge <= y);
  return {
    first: Math.min(Math.max(0, edgesAbove(top)), rowCount),
    end: Math.min(edgesAbove(bottom) + 1, rowCount),
  };
}

interface WindowedListProps<Item> {
  class: string;
  items: Item[];
  /** Assumed for rows not drawn yet. Too much is better than too little, so End reaches the end. */
  rowHeightGuess: number;
  children: (item: Item) => ComponentChildren;
}

export function WindowedList<Item extends { id: string }>(props: WindowedListProps<Item>) {
  const { items, rowHeightGuess, children: renderRow } = props;
  const list = useRef<HTMLDivElement>(null);
  const [measured, setMeasured] = useState(new Map<string, number>());
  /** The part of the list that the window shows, in pixels from the list's top. */
  const [viewport, setViewport] = useState({ top: 0, bottom: innerHeight });

  const edges = useMemo(
    () => edgesOf(items.map(({ id }) => measured.get(id) ?? rowHeightGuess)),
    [items, measured],
  );
  const rowsNear = ({ top, bottom }: typeof viewport) =>
    rowsBetween(edges, top - OVERSCAN_PX, bottom + OVERSCAN_PX);
  const { first, end } = rowsNear(viewport);

  function measureRows() {
    const rows = [...list.current!.querySelectorAll<HTMLElement>(':scope > [data-row]')];
    const changed = rows
      .map((row) => [row.dataset.row!, row.getBoundingClientRect().height] as const)
      .filter(([id, height]) => Math.abs(height - (measured.get(id) ?? rowHeightGuess)) > 1);
    if (changed.length > 0) setMeasured(new Map([...measured, ...changed]));
  }

  function followViewport() {
    const top = -list.current!.getBoundingClientRect().top;
    const current = { top, bottom: top + innerHeight };
    const wanted = rowsNear(current);
    if (wanted.first !== first || wanted.end !== end) setViewport(current);
  }

  const catchUp = useLatest(() => {
    measureRows();
    followViewport();
  });
  useLayoutEffect(() => catchUp.current());
  useLayoutEffect(() => {
    const listening = new AbortController();
    for (const event of ['scroll', 'resize']) {
      // Captured, since the scrolling of an ancestor does not bubble.
      addEventListener(event, () => catchUp.current(), { capture: true, signal: listening.signal });
    }
    return () => listening.abort();
  }, []);

  return (
    <div ref={list} class={props.class}>
      <div class="windowed-spacer" style={{ height: `${edges[first]}px` }} />
      {items.slice(first, end).map((item) => (
        <div key={item.id} data-row={item.id}>
          {renderRow(item)}
        </div>
      ))}
      <div class="windowed-spacer" style={{ height: `${edges.at(-1)! - edges[end]!}px` }} />
    </div>
  );
}
