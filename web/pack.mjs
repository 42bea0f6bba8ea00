// Packs the built site for a quick first visit: the page's modules (main.js and
// everything it imports, the game's module included) become one minified script
// and the style sheet a minified one, both written into index.html, so that the
// page arrives in one answer and the WebAssembly, preloaded from its head, is the
// only other file the title waits for. The Content-Security-Policy admits exactly
// those two inline texts by their hashes. The bundled files leave the folder; the
// service worker's list is made afterwards from what remains.
//
//   node web/pack.mjs SITE_FOLDER
//
// The sources stay as they are: this runs on the copies in the site folder.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

import * as esbuild from 'esbuild';

const site = path.resolve(process.argv[2] ?? '');
const page = path.join(site, 'index.html');
const fail = (message) => {
  console.error(`pack: ${message}`);
  process.exit(1);
};
if (!fs.existsSync(page)) fail(`no index.html in ${site}`);

const bundle = await esbuild.build({
  entryPoints: [path.join(site, 'main.js')],
  bundle: true,
  format: 'esm',
  minify: true,
  legalComments: 'none',
  charset: 'utf8',
  write: false,
  metafile: true,
  logLevel: 'warning',
  absWorkingDir: site,
});
const script = bundle.outputFiles[0].text.trim();
const styleFile = path.join(site, 'style.css');
const style = (
  await esbuild.transform(fs.readFileSync(styleFile, 'utf8'), { loader: 'css', minify: true, charset: 'utf8' })
).code.trim();
if (/<\/script/i.test(script) || /<!--/.test(script)) fail('the script holds a text that would end its element');
if (/<\/style/i.test(style)) fail('the style sheet holds a text that would end its element');

const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const replaceOnce = (text, pattern, by, what) => {
  if (!pattern.test(text)) fail(`index.html has no ${what}`);
  return text.replace(pattern, () => by);
};

let html = fs.readFileSync(page, 'utf8');
// The template's comments are for its maintainers.
html = html.replace(/<!--[\s\S]*?-->\n?/g, '');
// The style comes after the WebAssembly's preload, so that its request starts
// with the first bytes of the page.
html = replaceOnce(html, /<link rel="stylesheet" href="style\.css">\n?/, '', 'style sheet link');
html = html.replace(/<link rel="modulepreload" href="[^"]*">\n?/g, '');
html = replaceOnce(
  html,
  /<script type="module" src="main\.js"><\/script>/,
  `<style>${style}</style>\n<script type="module">${script}</script>`,
  'main.js script',
);
html = replaceOnce(html, /script-src 'self'/, `script-src 'self' ${hash(script)}`, 'script-src');
html = replaceOnce(html, /style-src 'self'/, `style-src 'self' ${hash(style)}`, 'style-src');
fs.writeFileSync(page, html);

// The bundled files are in the page now.
fs.rmSync(styleFile);
for (const input of Object.keys(bundle.metafile.inputs)) fs.rmSync(path.resolve(site, input));
