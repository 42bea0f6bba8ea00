// Minifies the site's service worker, which a first visit fetches as well. It is
// written after the page is packed (its list names the files that packing
// leaves), so web/site.cmake runs this once it is there.
//
//   node web/pack_worker.mjs SITE_FOLDER
import fs from 'node:fs';
import path from 'node:path';

import * as esbuild from 'esbuild';

const worker = path.join(path.resolve(process.argv[2] ?? ''), 'sw.js');
if (!fs.existsSync(worker)) {
  console.error(`pack_worker: no ${worker}`);
  process.exit(1);
}
const { code } = await esbuild.transform(fs.readFileSync(worker, 'utf8'), {
  loader: 'js',
  minify: true,
  legalComments: 'none',
  charset: 'utf8',
});
fs.writeFileSync(worker, code);
