// Measures the web edition as a player gets it, in headless Chromium with a
// server that compresses with gzip (with --brotli, with Brotli, as most web
// servers and CDNs now do for a browser that takes it): the time from navigation to the title screen
// and the bytes transferred, on a first visit (nothing cached; the service
// worker then keeps the site) and on a repeat visit (served from its cache),
// the same first visit on a phone-like network (1.6 Mbps down, 750 kbps up, 150 ms
// round trip, as Chromium's network emulation makes it), and the size of the
// WebAssembly module.
//
//   node web/measure.mjs [--runs N] [--site FOLDER] [--brotli] [--check-size]
//
// Each first visit opens a fresh browser context, so nothing comes from a cache.
// The player is Italian (the browser's language it-IT): the page then fetches
// nothing of English, which is a file of its own; one more first visit, in
// English, reports what that file adds.
// With --check-size the script fails when a first visit transfers more than
// 100 KB. Times are reported only: on a busy machine they say little.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

import { findChromium, launchOptions, serveFolder } from './static_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(import.meta.url)('playwright-core');

const TARGET_MS = 120;
const TARGET_PHONE_MS = 650;
const TARGET_BYTES = 100 * 1024;
// A phone on a slow mobile network, in Chromium's terms (bytes a second).
const PHONE_NETWORK = {
  offline: false,
  latency: 150,
  downloadThroughput: (1.6 * 1000 * 1000) / 8,
  uploadThroughput: (750 * 1000) / 8,
};
const TITLE = 'CUNICOLARIA vers. 2.0';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const runs = Number(option('--runs', '7'));
const site = path.resolve(option('--site', path.join(here, '../build-web/site')));
const checkSize = args.includes('--check-size');

const executablePath = await findChromium();
if (!executablePath) {
  console.error('measure: no chromium on PATH');
  process.exit(2);
}

// Milliseconds since the navigation started, at the first frame that shows the title.
async function titleShown(page) {
  const shown = await page.waitForFunction(
    (title) => globalThis.cunicolariaScreenText?.().includes(title) && performance.now(),
    TITLE,
    { polling: 'raf', timeout: 10000 },
  );
  return shown.jsonValue();
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

const brotli = args.includes('--brotli');
const server = await serveFolder(site, { gzip: true, brotli });
const browser = await chromium.launch(launchOptions(executablePath));
const ITALIAN = { locale: 'it-IT' };
const first = { times: [], bytes: [], installed: [] };
const english = { bytes: 0, installed: 0 };
const repeat = { times: [], bytes: [], fromWorker: true };
const phone = { times: [] };
let requests = [];
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext(ITALIAN);
    const page = await context.newPage();
    server.resetCount();
    await page.goto(`${server.origin}/`);
    first.times.push(await titleShown(page));
    first.bytes.push(server.bytesSent());
    requests = [...server.requests];
    // Everything a first visit costs, the service worker's copy of the site included.
    await page.waitForFunction(() => navigator.serviceWorker?.controller != null, null, { timeout: 10000 });
    first.installed.push(server.bytesSent());

    // The first tab closes: a second tab open beside it would offer to take over
    // its game instead of showing the title.
    await page.close();
    server.resetCount();
    const again = await context.newPage();
    const viaWorker = [];
    again.on('response', (response) => viaWorker.push(response.fromServiceWorker()));
    await again.goto(`${server.origin}/`);
    repeat.times.push(await titleShown(again));
    repeat.bytes.push(server.bytesSent());
    repeat.fromWorker &&= viaWorker.length > 0 && viaWorker.every(Boolean);
    await context.close();
  }
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext(ITALIAN);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', PHONE_NETWORK);
    await page.goto(`${server.origin}/`);
    phone.times.push(await titleShown(page));
    await context.close();
  }
  {
    const context = await browser.newContext({ locale: 'en-GB' });
    const page = await context.newPage();
    server.resetCount();
    await page.goto(`${server.origin}/`);
    await titleShown(page);
    english.bytes = server.bytesSent();
    await page.waitForFunction(() => navigator.serviceWorker?.controller != null, null, { timeout: 10000 });
    // The worker keeps the language's file that the page fetched before it served it.
    await page.waitForFunction(
      () => globalThis.caches.keys().then((names) => Promise.all(names.map((name) => globalThis.caches.open(name).then((c) => c.keys()))))
        .then((lists) => lists.flat().some((request) => /\/lingua-en-/.test(request.url))),
      null,
      { timeout: 10000, polling: 100 },
    );
    english.installed = server.bytesSent();
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

const wasm = fs.readFileSync(path.join(site, 'cunicolaria.wasm'));
const firstBytes = Math.max(...first.installed);
console.log(`site: ${site}`);
console.log(`first visit, navigation to title screen: median ${median(first.times).toFixed(0)} ms ` +
  `(fastest ${Math.min(...first.times).toFixed(0)} ms, slowest ${Math.max(...first.times).toFixed(0)} ms, ` +
  `${runs} runs; target ${TARGET_MS} ms)`);
console.log(`first visit, transferred (${brotli ? 'Brotli' : 'gzip'}): ${kb(Math.max(...first.bytes))} to the title screen in ` +
  `${requests.length} requests (${requests.join(' ')}); ${kb(firstBytes)} once the service worker ` +
  `keeps the site (target ${kb(TARGET_BYTES)})`);
console.log(`first visit in English (en-GB): ${kb(english.bytes)} to the title screen; ` +
  `${kb(english.installed)} once the service worker keeps the site and the English file`);
console.log(`repeat visit, navigation to title screen: median ${median(repeat.times).toFixed(0)} ms, ` +
  `${kb(Math.max(...repeat.bytes))} transferred, ` +
  `${repeat.fromWorker ? 'every file from the service worker\'s cache' : 'NOT all from the service worker'}`);
console.log(`first visit on a phone-like network (1.6 Mbps, 150 ms round trip), navigation to title ` +
  `screen: median ${median(phone.times).toFixed(0)} ms (fastest ${Math.min(...phone.times).toFixed(0)} ms, ` +
  `slowest ${Math.max(...phone.times).toFixed(0)} ms; target ${TARGET_PHONE_MS} ms)`);
console.log(`WebAssembly module: ${kb(wasm.length)} (${kb(zlib.gzipSync(wasm, { level: 9 }).length)} gzip)`);

if (checkSize && firstBytes > TARGET_BYTES) {
  console.error(`measure: a first visit transfers ${kb(firstBytes)}, more than ${kb(TARGET_BYTES)}`);
  process.exit(1);
}
