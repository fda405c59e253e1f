// `test` with a fresh browser page, and the few phrases that the page tests are written in.

import type { Browser, Locator, Page } from 'playwright-core';
import { test as base, expect, inject } from 'vitest';
import { FakeShell, type CoreSetup } from './fake-shell';
import { launchChromium } from './site';

interface Fixtures {
  browser: Browser;
  page: Page;
  /** Opens the studio inside a fake shell, at the view of that name. */
  openStudio(view: string, setup?: CoreSetup): Promise<FakeShell>;
  openOverlay(setup?: CoreSetup): Promise<FakeShell>;
  /** The button with exactly that accessible name. */
  button(name: string): Locator;
  /** Waits for the studio to show that notice. */
  expectNotice(text: string | RegExp): Promise<void>;
}

export const pageUrl = (file: string) => inject('siteUrl') + file;

export const test = base.extend<Fixtures>({
  browser: [
    async ({}, use) => {
      const browser = await launchChromium();
      await use(browser);
      await browser.close();
    },
    { scope: 'file' },
  ],

  async page({ browser }, use) {
    const context = await browser.newContext({
      viewport: { width: 1120, height: 760 },
      locale: 'en-US',
    });
    const uncaught: Error[] = [];
    context.on('weberror', (error) => uncaught.push(error.error()));
    await use(await context.newPage());
    await context.close();
    expect(uncaught).toEqual([]);
  },

  openStudio: ({ page, button }, use) =>
    use(async (view, setup = {}) => {
      const shell = new FakeShell(page, setup);
      await shell.open(pageUrl('index.html'));
      await button(view).click();
      return shell;
    }),

  openOverlay: ({ page }, use) =>
    use(async (setup = {}) => {
      const shell = new FakeShell(page, setup);
      await page.setViewportSize({ width: 280, height: 68 });
      await shell.open(pageUrl('overlay.html'));
      return shell;
    }),

  button: ({ page }, use) => use((name) => page.getByRole('button', { name, exact: true })),

  expectNotice: ({ page }, use) =>
    use((text) =>
      textsOf(page.getByRole('status')).toEqual([
        typeof text === 'string' ? text : expect.stringMatching(text),
      ]),
    ),
});

/** An expectation, retried until it holds, about the texts of all that the locator finds. */
export const textsOf = (locator: Locator) => expect.poll(() => locator.allTextContents());

/**
 * Stops the page's clock, so that only the test moves it on, and makes its chance repeat itself
 * (the pill's sparks are random), so that each run of a test draws the same frames.
 */
export async function freezeClock(page: Page): Promise<void> {
  await page.addInitScript(() => {
    let seed = 0x9e3779b9;
    Math.random = () => {
      seed = (seed + 0x6d2b79f5) | 0;
      let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
      t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  });
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(24 * 3600_000);
}

export const MARKUP = '<img src=x onerror="throw 1"><b>bold</b>';
