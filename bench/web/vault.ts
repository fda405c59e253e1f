// How fast the Audio Vault view answers with a heavy user's month of recordings: from the input
// event to the frame that shows its result. Prints name, measured and budget, separated by tabs.

import { times } from '@web/shared/numbers';
import type { Browser, Page } from 'playwright-core';
import { FakeShell } from '../../tests/web/support/fake-shell';
import { recording } from '../../tests/web/support/records';
import { launchChromium, serveBuiltPages } from '../../tests/web/support/site';

const RECORDINGS = 10_000;
const RUNS = 5;
const OPENING_BUDGET_MS = 200;
const KEYSTROKE_BUDGET_MS = 50;
/** Its first letter marks every card; its last ones find nothing and so read every transcript. */
const SEARCH = 'the draft 77x';

const SENTENCES = [
  'Please send the draft # to the whole team before the meeting, and ask them for comments. ',
  'আজ বিকেলের মিটিং শেষ হলে আমি তোমাকে # নম্বর ডিজাইনের ফাইলগুলো পাঠিয়ে দেব। ',
];

const VAULT = times(RECORDINGS, (i) =>
  recording(`recording-${i}`, {
    createdAt: new Date(Date.now() - i * 4 * 60_000).toISOString(),
    transcript: SENTENCES[i % 2]!.replace('#', String(i)).repeat(1 + (i % 5)),
    targetApp: `chrome.exe — Document ${i}`,
  }),
);

async function timeToPaintMs(page: Page, eventType: string, input: () => Promise<void>) {
  const timing = await page.evaluateHandle((eventType) => {
    const elapsed = new Promise<number>((resolve) => {
      // A task posted from a frame callback runs once that frame has been painted.
      const afterPaint = ({ timeStamp }: Event) =>
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - timeStamp)));
      addEventListener(eventType, afterPaint, { once: true });
    });
    return { elapsed };
  }, eventType);
  await input();
  return timing.evaluate(({ elapsed }) => elapsed);
}

/** In a new page each time, so that nothing is warmed up. */
async function measureOnce(browser: Browser, url: string) {
  const page = await browser.newPage({ viewport: { width: 1120, height: 760 } });
  await new FakeShell(page, { vault: VAULT }).open(url);

  const navigation = page.getByRole('button', { name: 'Audio Vault' });
  const openingMs = await timeToPaintMs(page, 'click', () => navigation.click());
  await page.getByRole('article').first().waitFor();

  await page.getByRole('searchbox').focus();
  const keystrokesMs = [];
  for (const letter of SEARCH) {
    keystrokesMs.push(await timeToPaintMs(page, 'input', () => page.keyboard.type(letter)));
  }
  await page.getByText('No recordings yet').waitFor();
  await page.close();
  return { openingMs, slowestKeystrokeMs: Math.max(...keystrokesMs) };
}

function report(name: string, samplesMs: number[], budgetMs: number): void {
  const median = samplesMs.toSorted((a, b) => a - b)[Math.floor(samplesMs.length / 2)]!;
  console.log([name, `${median.toFixed(1)} ms`, `${budgetMs} ms`].join('\t'));
}

const site = await serveBuiltPages();
const browser = await launchChromium();
try {
  const openings = [];
  const keystrokes = [];
  for (let run = 0; run < RUNS; run++) {
    const { openingMs, slowestKeystrokeMs } = await measureOnce(browser, site.url);
    openings.push(openingMs);
    keystrokes.push(slowestKeystrokeMs);
  }
  report('Audio Vault opens, 10,000 recordings', openings, OPENING_BUDGET_MS);
  report('Audio Vault search keystroke, 10,000 recordings', keystrokes, KEYSTROKE_BUDGET_MS);
} finally {
  await browser.close();
  await site.close();
}
