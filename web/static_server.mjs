// A small static file server on 127.0.0.1 for the browser tests and the
// measurements: it serves one folder, optionally gzip-compressed, and lets the
// browser revalidate what it holds (an ETag and 304 Not Modified), as a web
// server would; it keeps a record of every request and of the bytes it sent.
import crypto from 'node:crypto';
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Starts serving `folder`; resolves to { origin, requests, bytesSent(), close(),
// setOffline(flag) }. With `gzip`, every answer to a client that accepts it is
// gzip-compressed; with `brotli` too, a client that accepts Brotli gets that
// instead, as most web servers and CDNs now send it. With `maxAge` (seconds), the browser may keep every file that
// long without asking again, as many web servers let it. Offline, every request
// fails as with the network gone.
export async function serveFolder(folder, { gzip = false, brotli = false, maxAge = 0 } = {}) {
  const root = path.resolve(folder);
  const requests = [];
  let sent = 0;
  let offline = false;
  const compressed = new Map();
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (offline) {
      request.socket.destroy();
      return;
    }
    requests.push(url.pathname);
    const name = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    const file = path.join(root, path.normalize(name));
    let body;
    try {
      if (!file.startsWith(root + path.sep)) throw new Error('outside the folder');
      body = await fs.readFile(file);
    } catch {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
      return;
    }
    const etag = `"${crypto.createHash('sha256').update(body).digest('base64url').slice(0, 16)}"`;
    const headers = {
      'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream',
      'cache-control': maxAge > 0 ? `max-age=${maxAge}` : 'no-cache',
      etag,
    };
    if (request.headers['if-none-match'] === etag) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    const accepted = request.headers['accept-encoding'] ?? '';
    const encoding =
      brotli && /\bbr\b/.test(accepted) ? 'br' : gzip && /\bgzip\b/.test(accepted) ? 'gzip' : null;
    if (encoding) {
      // Compressed once for each version of a file, as a server of static files
      // keeps them compressed: the slowest compression takes longer than the
      // answer it shortens.
      const key = `${encoding} ${etag}`;
      if (!compressed.has(key)) compressed.set(key, compress(body, encoding));
      body = compressed.get(key);
      headers['content-encoding'] = encoding;
    }
    if (gzip || brotli) headers.vary = 'accept-encoding';
    headers['content-length'] = body.length;
    sent += body.length;
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requests,
    bytesSent: () => sent,
    setOffline: (flag) => {
      offline = flag;
    },
    resetCount: () => {
      sent = 0;
      requests.length = 0;
    },
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}

function compress(body, encoding) {
  if (encoding === 'gzip') return zlib.gzipSync(body, { level: 9 });
  return zlib.brotliCompressSync(body, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    },
  });
}

// The chromium found on PATH, as the tests and measurements must use.
export async function findChromium() {
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      try {
        await fs.access(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Launch options for that chromium: its sandbox on, except as root, where it
// cannot run and Playwright switches it off itself.
export function launchOptions(executablePath) {
  return {
    executablePath,
    headless: true,
    chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
  };
}
