// A list that scrolls as if every row were there, but draws only those near the viewport. Two
// empty spacers stand in for the rest, sized from the rows' last known heights.

import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useLatest } from '../../shared/hooks';

/** Rows this near the viewport must be drawn, so that scrolling and Tab find them ready. */
const NEEDED_MARGIN_PX = 180;
/** Drawing further than that leaves room to scroll before the list has to be redrawn. */
const DRAWN_MARGIN_PX = 400;

/** The rows from `first` up to but not including `end`, and the height of the others. */
interface Slice {
  first: number;
  end: number;
  abovePx: number;
  belowPx: number;
}

/** The rows that reach into a span, given in pixels from the list's top. */
function sliceBetween(heights: number[], top: number, bottom: number): Slice {
  const slice = { first: 0, end: heights.length, abovePx: 0, belowPx: 0 };
  let y = 0;
  for (const height of heights) {
    if (y + height <= top) {
      slice.first += 1;
      slice.abovePx += height;
    } else if (y >= bottom) {
      slice.end -= 1;
      slice.belowPx += height;
    }
    y += height;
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
  const [view, setView] = useState({ scrolledPx: 0 });

  const heights = useMemo(() => items.map(({ id }) => measured.get(id) ?? rowHeightGuess), [items]);
  const sliceAt = (scrolledPx: number, marginPx: number) =>
    sliceBetween(heights, scrolledPx - marginPx, scrolledPx + innerHeight + marginPx);
  const drawn = sliceAt(view.scrolledPx, DRAWN_MARGIN_PX);

  /** Needs no redraw: a row's height matters to the spacers only once it is no longer drawn. */
  function measureDrawnRows() {
    list.current!.querySelectorAll<HTMLElement>(':scope > [data-row]').forEach((row, i) => {
      const { height } = row.getBoundingClientRect();
      heights[drawn.first + i] = height;
      measured.set(row.dataset.row!, height);
    });
  }

  const followViewport = useLatest(() => {
    measureDrawnRows();
    const scrolledPx = -list.current!.getBoundingClientRect().top;
    const needed = sliceAt(scrolledPx, NEEDED_MARGIN_PX);
    if (needed.first < drawn.first || needed.end > drawn.end) setView({ scrolledPx });
  });

  useLayoutEffect(() => followViewport.current());
  useLayoutEffect(() => {
    const listening = new AbortController();
    // Captured, since the scrolling of an ancestor does not bubble.
    const options = { capture: true, signal: listening.signal };
    addEventListener('scroll', () => followViewport.current(), options);
    addEventListener('resize', () => followViewport.current(), options);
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
      <div class="windowed-spacer" style={{ height: `${drawn.belowPx}px` }} />
    </div>
  );
}
