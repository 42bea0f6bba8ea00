// Measures the web edition as a player gets it: the time from navigation to the
// title screen in headless Chromium, and the bytes transferred when the server
// compresses with gzip.
//
//   node web/measure.mjs [--runs N] [--site FOLDER] [--check | --check-size]
//
// Each run opens the page in a fresh browser context, so nothing comes from a
// cache. With --check the script fails when a figure misses its target (300 ms,
// 300 KB); with --check-size only when the size does (times on a busy machine
// say little).
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

import { findChromium, launchOptions, serveFolder } from './static_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(import.meta.url)('playwright-core');

const TARGET_MS = 300;
const TARGET_BYTES = 300 * 1024;

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const runs = Number(option('--runs', '7'));
const site = path.resolve(option('--site', path.join(here, '../build-web/site')));
const checkTime = args.includes('--check');
const checkSize = checkTime || args.includes('--check-size');

const executablePath = await findChromium();
if (!executablePath) {
  console.error('measure: no chromium on PATH');
  process.exit(2);
}
const server = await serveFolder(site, { gzip: true });
const browser = await chromium.launch(launchOptions(executablePath));
const times = [];
let bytes = 0;
let requests = [];
try {
  for (let run = 0; run < runs; ++run) {
    server.resetCount();
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${server.origin}/`);
    // Milliseconds since the navigation started, at the first frame that shows
    // the title.
    const shown = await page.waitForFunction(
      () =>
        window.cunicolariaScreenText?.().includes('CUNICOLARIA vers. 2.0') && performance.now(),
      null,
      { polling: 'raf', timeout: 10000 },
    );
    times.push(await shown.jsonValue());
    bytes = server.bytesSent();
    requests = [...server.requests];
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
const kb = (bytes / 1024).toFixed(1);
console.log(`site: ${site}`);
console.log(`navigation to title screen: median ${median.toFixed(0)} ms ` +
  `(fastest ${times[0].toFixed(0)} ms, slowest ${times.at(-1).toFixed(0)} ms, ${runs} runs)`);
console.log(`transferred, gzip-compressed: ${bytes} bytes (${kb} KB) in ${requests.length} requests: ` +
  requests.join(' '));

const failures = [];
if (checkTime && median >= TARGET_MS) {
  failures.push(`time ${median.toFixed(0)} ms is not under ${TARGET_MS} ms`);
}
if (checkSize && bytes >= TARGET_BYTES) {
  failures.push(`size ${kb} KB is not under ${TARGET_BYTES / 1024} KB`);
}
for (const failure of failures) console.error(`measure: ${failure}`);
if (failures.length > 0) process.exit(1);
