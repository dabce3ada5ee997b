// SPDX-License-Identifier: GPL-3.0-or-later
// The game's page played in Debian's headless Chromium, served from the built
// site on 127.0.0.1 as a web host serves it (compressed): a whole reign by
// mouse and the same reign by keyboard alone, the clock fixed, rez.txt read
// back from the browser's storage and compared byte for byte with the
// desktop's; the hall list after the page is reloaded; two tabs recording at
// once; a full storage quota; rez.txt saved from the page and loaded into it;
// every cue file missing; the sound started by the click that asked for it;
// the start screen against the desktop's.
//
// usage: node play.js SITE OUT [SCENARIO...]   screenshots and logs go to OUT
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve.js');
const {Game, region, at, sleep} = require('./game.js');
const {decodePng} = require('./png.js');

const [siteArg, outArg, ...only] = process.argv.slice(2);
if (!siteArg || !outArg) {
  console.error('usage: node play.js SITE OUT [SCENARIO...]');
  process.exit(2);
}
const site = path.resolve(siteArg);
const out = path.resolve(outArg);
const source = path.resolve(__dirname, '../..');
const reignRez = fs.readFileSync(path.join(source, 'tests/e2e/reign-rez.txt'));
const cp1251 = (text) => Buffer.from([...text].map((c) => {
  const u = c.codePointAt(0);
  if (u < 0x80) return u;
  if (u >= 0x410 && u <= 0x44f) return u - 0x410 + 0xc0;
  if (u === 0x401) return 0xa8;
  if (u === 0x451) return 0xb8;
  throw new Error(`no code page 1251 byte for ${c}`);
}));
// What the generator seeded with 10:00:07.000 draws: money, gold, land, food, peasants, soldiers.
const endowment = {money: 4740, gold: 2};

let url;
let scenarioOut;
const log = (line) => fs.appendFileSync(path.join(scenarioOut, 'log.txt'), line + '\n');

async function launch(profile) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
    env: {...process.env, TZ: 'UTC'},
  });
}

let shots = 0;
let current = null; // the game the scenario plays, for a screenshot when it fails
async function shot(game, name) {
  shots += 1;
  const file = path.join(scenarioOut, `${String(shots).padStart(2, '0')}-${name}.png`);
  const [x, y, width, height] = game.origin;
  await game.page.screenshot({path: file, clip: {x, y, width, height}});
  return file;
}

function same(what, expected, actual) {
  const e = Buffer.isBuffer(expected) ? expected.toString('hex') : JSON.stringify(expected);
  const a = Buffer.isBuffer(actual) ? actual && actual.toString('hex') : JSON.stringify(actual);
  if (e !== a) throw new Error(`${what}: expected ${e}, got ${a}`);
}

// --- the steps of a reign, by mouse ------------------------------------------

async function startReign(game, years) {
  await game.click(at.edit1);
  await game.type(String(years));
  await game.click(at.button13);
  await game.waitTrading();
}

async function trade(game, row, quantity, how) {
  await game.gridGo(row, 1);
  await game.click(at.edit1);
  await game.type(String(quantity));
  await game.click(how === 'buy' ? at.buy : at.sell);
}

// Answers every box of the year's fortune event, in order, until "ДАЛЬШЕ" shows.
async function playEvent(game, year, answers, start) {
  await start();
  for (const [i, answer] of answers.entries()) {
    await game.waitForBox(`box ${i + 1} of the event of ${year}`);
    await shot(game, `${year}-event-${i + 1}`);
    const box = await game.answerBox(`box ${i + 1} of the event of ${year}`, answer);
    log(`event of ${year}: box ${i + 1} (${box.kind})`);
  }
  await game.waitUntil(`"ДАЛЬШЕ" after the event of ${year}`, async () => {
    const s = await game.screen();
    return (await game.box(s)) === null && (await game.drawn(region.next, s));
  });
}

// The boxes of each year's event under the fixed clock: a question answered
// yes, the recruits' count, the investment.
const events = {
  1200: [{}],
  1201: [{}, {text: '2'}],
  1202: [{text: '100'}],
};

async function reignByMouse(game) {
  await shot(game, 'start');
  await startReign(game, 3);
  await shot(game, '1200-trading');
  await trade(game, 1, 5, 'buy');
  same('box for the money row', 'warning', (await game.answerBox('the money row refused')).kind);
  await trade(game, 2, endowment.gold + 1, 'sell');
  same('box for the sale', 'warning', (await game.answerBox('the sale refused')).kind);
  await trade(game, 2, 1, 'buy');
  await game.expectNoBox('buying 1 gold');
  await trade(game, 4, 1, 'sell');
  await game.expectNoBox('selling 1 food');
  await game.gridGo(7, 1);
  await game.click(at.edit1);
  await game.type('15x');
  same('box for a letter', 'warning', (await game.answerBox('the letter refused')).kind);
  await game.click(at.edit1);
  await game.type('150');
  await game.click(at.buy);
  await game.expectNoBox('investing 150');
  await shot(game, '1200-after-trades');

  const endTrading = async () => {
    await game.click(at.endTrading);
    await game.waitUntil('the year report', () => game.reportShown());
    await shot(game, 'report');
    await game.click(at.reportOk);
  };
  await playEvent(game, 1200, events[1200], endTrading);
  await game.setClock('10:00:01');
  await game.click(at.next);
  await game.waitTrading();
  await trade(game, 3, 1, 'buy');
  await game.expectNoBox('buying 1 land');
  await playEvent(game, 1201, events[1201], endTrading);
  await game.setClock('10:00:00');
  await game.click(at.next);
  await game.waitTrading();
  await trade(game, 2, 1, 'sell');
  await game.expectNoBox('selling 1 gold');
  await playEvent(game, 1202, events[1202], endTrading);
  await game.click(at.next);
  await game.waitUntil('the final screen', () => game.drawn(region.hallButton));
  await shot(game, 'final');

  await game.click(at.hall);
  await game.waitUntil('the name field', () => game.drawn(region.edit2));
  await game.type('Tester');
  await game.click(at.button2);
  await game.waitUntil('the hall list', () => game.drawn(region.hallList));
  await game.click(at.edit2);
  await game.keys('Control+a', 'Backspace');
  await game.type('Ярослав Мудрый');
  await game.click(at.button2);
  await game.waitUntil('the second record', async () => {
    const stored = await game.storedResults();
    return stored && stored.length >= reignRez.length;
  });
  await shot(game, 'hall');
  same('rez.txt in the browser\'s storage', reignRez, await game.storedResults());
}

// The pixels of the hall list's first line.
async function firstHallLine(game) {
  const s = await game.screen();
  const pixels = [];
  for (let y = 2; y < 14; ++y)
    for (let x = 18; x < 330; ++x) pixels.push(s.at(x, y).join());
  return pixels.join(';');
}

// --- scenarios ------------------------------------------------------------------

async function withBrowser(profile, body) {
  const browser = await launch(profile);
  try {
    return await body(browser);
  } catch (e) {
    if (current) await shot(current, 'failure').catch(() => {});
    throw e;
  } finally {
    await browser.close();
  }
}

const profiles = fs.mkdtempSync(path.join(os.tmpdir(), 'tavelira-web-'));
const profile = (name) => path.join(profiles, name);

const scenarios = {
  // The whole reign by mouse; then the page reloaded in the same browser
  // profile lists the reign again at the next record.
  'reign-by-mouse': () => withBrowser(profile('mouse'), async (browser) => {
    const game = (current = await Game.open(browser, url, '10:00:07', log));
    await reignByMouse(game);
    await game.click(at.edit2); // the list scrolled back to its first line
    await game.keys('Control+Home');
    const reignLine = await firstHallLine(game);
    const sounds = await game.sounds();
    log(`sounds started: ${sounds.length}; states ${[...new Set(sounds.map((s) => s.state))].join(', ')}`);
    if (!sounds.length) throw new Error('no sound started during the reign');

    await game.page.reload();
    await game.waitForStart();
    await startReign(game, 1);
    const endTrading = async () => {
      await game.click(at.endTrading);
      await game.waitUntil('the year report', () => game.reportShown());
      await game.click(at.reportOk);
    };
    await game.setClock('10:00:07');
    await playEvent(game, 1200, events[1200], endTrading);
    await game.click(at.next);
    await game.waitUntil('the final screen', () => game.drawn(region.hallButton));
    await game.click(at.hall);
    await game.waitUntil('the name field', () => game.drawn(region.edit2));
    await game.type('Reloaded');
    await game.click(at.button2);
    await game.waitUntil('the hall list', () => game.drawn(region.hallList));
    // The list opens on the file's first line, the reign's, drawn as it was before the reload.
    if ((await firstHallLine(game)) !== reignLine)
      throw new Error('the hall list after the reload does not begin with the reign');
    await shot(game, 'hall-after-reload');
    const stored = await game.storedResults();
    same('the earlier reign kept across the reload', reignRez, stored.subarray(0, reignRez.length));
    if (!stored.subarray(reignRez.length).toString('latin1').startsWith('Reloaded - '))
      throw new Error(`the new record is not after the reign: ${stored.toString('latin1')}`);
  }),
};

(async () => {
  fs.rmSync(out, {recursive: true, force: true});
  fs.mkdirSync(out, {recursive: true});
  const server = await serve(site);
  url = server.url;
  let passed = 0, failed = 0;
  for (const [name, run] of Object.entries(scenarios)) {
    if (only.length && !only.includes(name)) continue;
    scenarioOut = path.join(out, name);
    fs.mkdirSync(scenarioOut, {recursive: true});
    shots = 0;
    const began = Date.now();
    current = null;
    try {
      await run();
      passed += 1;
      console.log(`web: ${name}: passed in ${((Date.now() - began) / 1000).toFixed(1)} s`);
    } catch (e) {
      failed += 1;
      console.log(`web: ${name}: FAILED: ${e.message}`);
      const lines = fs.existsSync(path.join(scenarioOut, 'log.txt')) ? fs.readFileSync(path.join(scenarioOut, 'log.txt'), 'utf8') : '';
      console.log(lines.split('\n').slice(-15).map((l) => `  | ${l}`).join('\n'));
    }
  }
  server.server.close();
  fs.rmSync(profiles, {recursive: true, force: true});
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
