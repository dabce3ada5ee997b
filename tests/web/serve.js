// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the built site on 127.0.0.1 as a web host that keeps compressed
// copies beside its files does: a file's .br or .gz form to a browser that
// takes it, with the file's own type, and counts the bytes it sends.
//
// usage: node serve.js SITE [PORT]   serves until stopped, printing its address
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// Settles with the server and its address once it listens.
function serve(site, port = 0) {
  const sent = {bytes: 0, files: []};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(site) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const accepted = request.headers['accept-encoding'] || '';
    const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding'};
    let body = file;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
        body = file + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    const bytes = fs.readFileSync(body);
    headers['Content-Length'] = bytes.length;
    sent.bytes += bytes.length;
    sent.files.push([name, bytes.length]);
    response.writeHead(200, headers).end(bytes);
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve({server, sent, url: `http://127.0.0.1:${server.address().port}/`}));
  });
}

module.exports = {serve};

if (require.main === module) {
  const [site, port] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node serve.js SITE [PORT]');
    process.exit(2);
  }
  serve(path.resolve(site), Number(port || 8000)).then(({url}) => console.log(`serving ${site} at ${url}`));
}
