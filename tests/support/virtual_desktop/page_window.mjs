import { until } from './until.mjs';

// Runs in the page. Nothing until the element is there and has stopped moving.
async function centreOf(selector, text) {
  const find = () =>
    [...document.querySelectorAll(selector)].find((each) => each.textContent.includes(text));
  const measure = () => {
    const { x, y, width, height } = find().getBoundingClientRect();
    return [x + width / 2, y + height / 2].map(Math.round);
  };
  find().scrollIntoView({ block: 'nearest', behavior: 'instant' });
  const before = measure();
  await new Promise((resolve) => setTimeout(resolve, 100));
  return String(measure()) === String(before) && before;
}

/** One of the program's windows: read through the inspector, worked with the real mouse. */
export class PageWindow {
  #desktop;

  constructor(desktop, id, page) {
    this.#desktop = desktop;
    this.id = id;
    this.evaluate = (...call) => page.evaluate(...call);
    this.detach = () => page.close();
  }

  /** Resolves once an element that matches has `text` in it. */
  async untilShown(selector, text = '') {
    const texts = (css) => [...document.querySelectorAll(css)].map((each) => each.textContent);
    await until(`"${text}" in ${selector}`, async () => {
      const found = await this.evaluate(texts, selector);
      if (found.some((each) => each.includes(text))) return true;
      throw new Error(`the page has ${JSON.stringify(found)}`);
    });
  }

  /** Resolves once the page has noticed the mouse over the element. */
  hover(selector, text = '') {
    return until(`the mouse to reach ${selector} "${text}"`, async () => {
      const [x, y] = await this.evaluate(centreOf, selector, text);
      // Two moves, because a window that has only just begun to take the mouse needs to see one.
      await this.#desktop.xdotool('mousemove', '--window', this.id, x + 1, y);
      await this.#desktop.xdotool('mousemove', '--window', this.id, x, y);
      const isHovered = (css, left, top) =>
        document.elementFromPoint(left, top).closest(css).matches(':hover');
      return this.evaluate(isHovered, selector, x, y);
    });
  }

  async click(selector, text = '') {
    await this.hover(selector, text);
    await this.#desktop.xdotool('click', 1);
  }

  /** Where the element is, once it has stopped moving, in the window's own coordinates. */
  locate(selector, text = '') {
    return until(`${selector} "${text}" to rest`, () => this.evaluate(centreOf, selector, text));
  }

  /** Clicks a place found beforehand, without asking the page, as a quick hand would. */
  async clickAt([x, y]) {
    await this.#desktop.xdotool('mousemove', '--window', this.id, x, y, 'click', 1);
  }
}
