// A list that scrolls as if every row were there, but draws only those near the viewport. Two
// empty spacers stand in for the rest. The upper one must be exact, or the rows would jump; the
// lower one only sizes the scroll bar, so no redraw has to visit the thousands of rows below.

import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useLatest } from '../../shared/hooks';

/** Rows this near the viewport must be drawn, so that scrolling and Tab find them ready. */
const NEEDED_MARGIN_PX = 180;
/** Drawing further than that leaves room to scroll before the list has to be redrawn. */
const SCROLLING_MARGIN_PX = 400;

/** The rows from `first` up to but not including `end`, and the height of those before them. */
interface Slice {
  first: number;
  end: number;
  abovePx: number;
}

/** The rows that reach into a span, given in pixels from the list's top. */
function sliceBetween<Item>(
  items: Item[],
  heightOf: (item: Item) => number,
  top: number,
  bottom: number,
): Slice {
  const slice = { first: 0, end: 0, abovePx: 0 };
  for (let y = 0; y < bottom && slice.end < items.length;) {
    y += heightOf(items[slice.end++]!);
    if (y <= top) {
      slice.first = slice.end;
      slice.abovePx = y;
    }
  }
  return slice;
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
  const [measured] = useState(new Map<string, number>());
  /** How far the list's top was scrolled out of the window when the rows were last chosen. */
  const [view, setView] = useState({ scrolledPx: 0, marginPx: 0 });

  const heightOf = ({ id }: Item) => measured.get(id) ?? rowHeightGuess;
  const sliceAt = (scrolledPx: number, marginPx: number) =>
    sliceBetween(items, heightOf, scrolledPx - marginPx, scrolledPx + innerHeight + marginPx);
  const drawn = sliceAt(view.scrolledPx, view.marginPx);
  const belowPx = (items.length - drawn.end) * rowHeightGuess;

  /** Needs no redraw: a row's height matters to the spacers only once it is no longer drawn. */
  function measureDrawnRows() {
    for (const row of list.current!.querySelectorAll<HTMLElement>(':scope > [data-row]')) {
      measured.set(row.dataset.row!, row.getBoundingClientRect().height);
    }
  }

  const followViewport = useLatest((marginPx: number) => {
    measureDrawnRows();
    const scrolledPx = -list.current!.getBoundingClientRect().top;
    const needed = sliceAt(scrolledPx, NEEDED_MARGIN_PX);
    if (needed.first < drawn.first || needed.end > drawn.end) setView({ scrolledPx, marginPx });
  });

  useLayoutEffect(() => followViewport.current(NEEDED_MARGIN_PX));
  useLayoutEffect(() => {
    const listening = new AbortController();
    // Captured, since the scrolling of an ancestor does not bubble.
    const options = { capture: true, signal: listening.signal };
    const follow = () => followViewport.current(SCROLLING_MARGIN_PX);
    addEventListener('scroll', follow, options);
    addEventListener('resize', follow, options);
    return () => listening.abort();
  }, []);

  return (
    <div ref={list} class={props.class}>
      <div class="windowed-spacer" style={{ height: `${drawn.abovePx}px` }} />
      {items.slice(drawn.first, drawn.end).map((item) => (
        <div key={item.id} data-row={item.id}>
          {renderRow(item)}
        </div>
      ))}
      <div class="windowed-spacer" style={{ height: `${belowPx}px` }} />
    </div>
  );
}
