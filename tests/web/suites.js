// SPDX-License-Identifier: GPL-3.0-or-later
// The QtTest suites built for the browser (tests/web/CMakeLists.txt), each
// played as the page Qt's shell makes for it in Debian's headless Chromium:
// its output comes back through the console, up to its totals.
//
// usage: node suites.js FOLDER SUITE...   FOLDER holds each SUITE.html
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve.js');

const [folder, ...suites] = process.argv.slice(2);
if (!folder || !suites.length) {
  console.error('usage: node suites.js FOLDER SUITE...');
  process.exit(2);
}

(async () => {
  const {server, url} = await serve(path.resolve(folder));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
    env: {...process.env, TZ: 'UTC'},
  });
  let passed = 0, failed = 0;
  for (const suite of suites) {
    const page = await browser.newPage();
    const output = [];
    page.on('console', (m) => { if (!/WebGL|GPU stall|favicon|Failed to load resource|AudioContext/.test(m.text())) output.push(m.text()); });
    page.on('pageerror', (e) => output.push(`page error: ${e.message}`));
    // A suite ends with its totals; the page itself stays open.
    const ended = new Promise((resolve) => page.on('console', (m) => {
      if (m.text().startsWith('********* Finished testing')) resolve();
    }));
    await page.goto(`${url}${suite}.html`);
    await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, 300000))]);
    const totals = output.find((line) => line.startsWith('Totals:')) || 'no totals';
    if (/^Totals: \d+ passed, 0 failed/.test(totals)) {
      passed += 1;
      console.log(`suites: ${suite}: passed (${totals})`);
    } else {
      failed += 1;
      console.log(`suites: ${suite}: FAILED (${totals}); its output:`);
      console.log(output.map((line) => `  | ${line}`).join('\n'));
    }
    await page.close();
  }
  await browser.close();
  server.close();
  console.log(`suites: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
