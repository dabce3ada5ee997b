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
    // Sound only after a click or a key on the page, as most browsers allow it.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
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

// The start screen as the desktop game draws it at 120 dpi
// (tests/e2e/play-window.sh), against the page's: pixels that differ by more
// than a tenth in a channel, at most one in two hundred.
async function compareStartScreen(file) {
  const desktop = decodePng(fs.readFileSync(path.join(__dirname, 'desktop-start.png')));
  const page = decodePng(fs.readFileSync(file));
  same('the start screen\'s size', [desktop.width, desktop.height], [page.width, page.height]);
  let differ = 0;
  for (let y = 0; y < page.height; ++y)
    for (let x = 0; x < page.width; ++x) {
      const [a, b] = [desktop.at(x, y), page.at(x, y)];
      if (a.some((v, i) => Math.abs(v - b[i]) > 25)) ++differ;
    }
  log(`start screen: ${differ} of ${page.width * page.height} pixels differ from the desktop's`);
  if (differ * 200 > page.width * page.height)
    throw new Error(`the start screen differs from the desktop's in ${differ} pixels`);
}

async function reignByMouse(game) {
  await compareStartScreen(await shot(game, 'start'));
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

// --- the same reign, by keyboard alone ----------------------------------------

// The trading screen's Tab order: the grid, the entry field, "БАЛАНС" (from
// the second year on), "Закончить торг", "Купить", "Продать".
const tabsToEndTrading = (year) => (year > 1200 ? 3 : 2);

// From the grid: the row chosen, the quantity typed, the button pressed with
// Space; then back to the grid.
async function tradeByKeys(game, year, row, quantity, how, box) {
  const tabs = tabsToEndTrading(year) + (how === 'sell' ? 2 : 1);
  await game.keys(...Array(8).fill('ArrowUp'), ...Array(row - 1).fill('ArrowDown'), 'Tab');
  await game.type(String(quantity));
  await game.keys(...Array(tabs - 1).fill('Tab'), ' ');
  if (box) same(`box after ${box}`, 'warning', (await game.answerBox(box)).kind);
  else await game.expectNoBox(`${how === 'buy' ? 'buying' : 'selling'} ${quantity} of row ${row}`);
  await game.keys(...Array(tabs).fill('Shift+Tab'));
}

async function yearEndByKeys(game, year) {
  // From the grid: "Закончить торг", then the report's "OK".
  await game.keys(...Array(tabsToEndTrading(year)).fill('Tab'));
  await playEvent(game, year, events[year], async () => {
    await game.keys('Enter');
    await game.waitUntil('the year report', () => game.reportShown());
    await game.keys('Tab', 'Enter');
  });
}

async function reignByKeys(game) {
  await game.type('3');
  await game.keys('Tab', 'Enter');
  await game.waitTrading();
  await tradeByKeys(game, 1200, 1, 5, 'buy', 'the money row refused');
  await tradeByKeys(game, 1200, 2, endowment.gold + 1, 'sell', 'the sale refused');
  await tradeByKeys(game, 1200, 2, 1, 'buy');
  await tradeByKeys(game, 1200, 4, 1, 'sell');
  await game.keys(...Array(8).fill('ArrowUp'), ...Array(6).fill('ArrowDown'), 'Tab');
  await game.type('15x');
  same('box after a letter', 'warning', (await game.answerBox('the letter refused')).kind);
  await game.type('150');
  await game.keys('Tab', 'Tab', ' ');
  await game.expectNoBox('investing 150');
  await game.keys('Shift+Tab', 'Shift+Tab', 'Shift+Tab');
  await shot(game, '1200-after-trades');
  await yearEndByKeys(game, 1200);
  await game.setClock('10:00:01');
  await game.keys('Tab', 'Enter');
  await game.waitTrading();
  await game.focusGrid();
  await tradeByKeys(game, 1201, 3, 1, 'buy');
  await yearEndByKeys(game, 1201);
  await game.setClock('10:00:00');
  await game.keys('Tab', 'Enter');
  await game.waitTrading();
  await game.focusGrid();
  await tradeByKeys(game, 1202, 2, 1, 'sell');
  await yearEndByKeys(game, 1202);
  await game.keys('Tab', 'Enter');
  await game.waitUntil('the final screen', () => game.drawn(region.hallButton));
  await shot(game, 'final');
  // The focus is on "Аллея героев", which puts it in the name field.
  await game.keys('Enter');
  await game.waitUntil('the name field', () => game.drawn(region.edit2));
  await game.type('Tester');
  await game.keys('Tab', 'Enter');
  await game.waitUntil('the hall list', () => game.drawn(region.hallList));
  await game.keys('Shift+Tab', 'Control+a', 'Backspace');
  await game.type('Ярослав Мудрый');
  await game.keys('Tab', 'Enter');
  await game.waitUntil('the second record', async () => {
    const stored = await game.storedResults();
    return stored && stored.length >= reignRez.length;
  });
  await shot(game, 'hall');
  same('rez.txt in the browser\'s storage', reignRez, await game.storedResults());
}

// A reign of one year under the clock at 10:00:07, up to the name field.
async function nameEntryOfOneYear(game) {
  await startReign(game, 1);
  await playEvent(game, 1200, events[1200], async () => {
    await game.click(at.endTrading);
    await game.waitUntil('the year report', () => game.reportShown());
    await game.click(at.reportOk);
  });
  await game.click(at.next);
  await game.waitUntil('the final screen', () => game.drawn(region.hallButton));
  await game.click(at.hall);
  await game.waitUntil('the name field', () => game.drawn(region.edit2));
}

// Each cue file missing, and the step that needs it (with the clock second
// that makes the step come): its error box, and the game goes on.
const cueCases = [
  ['Audio/del1.wav', 'opening', '07'], ['Delo/d.avi', 'opening', '07'], ['Audio/nedur.wav', 'keyFilter', '07'],
  ['Audio/netden.wav', 'purchase', '07'], ['Audio/voev1.wav', 'event', '01'], ['Voev/v.avi', 'event', '01'],
  ['Gena/g.avi', 'event', '07'], ['Audio/gena1.wav', 'event', '07'], ['Doch/d.avi', 'event', '02'],
  ['Audio/doch1.wav', 'event', '02'], ['Bandit/b.avi', 'event', '00'], ['Audio/ban1.wav', 'event', '00'],
  ['Audio/voev2.wav', 'event', '03'],
];
const faultAt = {
  opening: async (game) => {
    await game.click(at.edit1);
    await game.type('1');
    await game.click(at.button13);
  },
  keyFilter: async (game) => {
    await startReign(game, 1);
    await game.gridGo(2, 1);
    await game.click(at.edit1);
    await game.type('1x');
  },
  purchase: async (game) => {
    await startReign(game, 1);
    await trade(game, 2, 99999, 'buy');
  },
  event: async (game) => {
    await startReign(game, 1);
    await game.click(at.endTrading);
    await game.waitUntil('the year report', () => game.reportShown());
    await game.click(at.reportOk);
  },
};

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
  'missing-cues': () => withBrowser(profile('cues'), async (browser) => {
    for (const [file, step, second] of cueCases) {
      const game = (current = await Game.open(browser, url, `10:00:${second}`, log));
      await game.page.evaluate((name) => loader.module().FS_unlink(name), `/${file}`);
      await faultAt[step](game);
      const box = await game.answerBox(`the error box for ${file} missing at the ${step}`);
      same(`the box for ${file} missing`, 'error', box.kind);
      await game.expectNoBox(`the error box for ${file}`);
      log(`${file} missing at the ${step}: its error box`);
      await game.page.close();
    }
  }),

  // Two tabs of the game record at the same moment: both lines are kept.
  'two-tabs': () => withBrowser(profile('tabs'), async (browser) => {
    const games = [];
    for (const name of ['Left', 'Right']) {
      const game = (current = await Game.open(browser, url, '10:00:07', log));
      await nameEntryOfOneYear(game);
      await game.type(name);
      games.push(game);
    }
    await Promise.all(games.map((game) => game.click(at.button2)));
    for (const game of games) await game.waitUntil('the hall list', () => game.drawn(region.hallList));
    const lines = (await games[0].storedResults()).toString('latin1').split('\r\n');
    same('the lines both tabs recorded', ['', 'Left', 'Right'], lines.map((l) => l.split(' - ')[0]).sort());
  }),

  // A full storage quota: the error box, nothing stored, no list; with room
  // again, the next record is the file's only line.
  'full-quota': () => withBrowser(profile('quota'), async (browser) => {
    const game = (current = await Game.open(browser, url, '10:00:07', log));
    const session = await game.page.createCDPSession();
    const origin = new URL(url).origin;
    await nameEntryOfOneYear(game);
    await game.type('Full');
    await session.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1});
    await game.click(at.button2);
    same('the box for a full storage', 'error', (await game.answerBox('the error box for a full storage')).kind);
    if (await game.drawn(region.hallList)) throw new Error('the hall list shows after a failed record');
    same('rez.txt after a failed record', null, await game.storedResults());
    await session.send('Storage.overrideQuotaForOrigin', {origin});
    await game.click(at.edit2);
    await game.keys('Control+a', 'Backspace');
    await game.type('Room');
    await game.click(at.button2);
    await game.waitUntil('the hall list', () => game.drawn(region.hallList));
    const stored = (await game.storedResults()).toString('latin1');
    if (!/^Room - -?\d+ \xee\xf7\xea\xee\xe2 \xe7\xe0 1 \xeb\xe5\xf2\r\n$/.test(stored))
      throw new Error(`rez.txt after the storage had room again: ${JSON.stringify(stored)}`);
  }),

  // The page saves the stored rez.txt as a file and loads a player's.
  'save-and-load': () => withBrowser(profile('files'), async (browser) => {
    const game = (current = await Game.open(browser, url, '10:00:07', log));
    const downloads = path.join(scenarioOut, 'downloads');
    fs.mkdirSync(downloads);
    const session = await game.page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    const chosen = path.join(scenarioOut, 'rez.txt');
    fs.copyFileSync(path.join(source, 'tests/e2e/reign-rez.txt'), chosen);
    const input = await game.page.$('#file');
    await input.uploadFile(chosen);
    await game.waitUntil('the file loaded', async () => (await game.storedResults()) !== null);
    same('rez.txt loaded from a file', reignRez, await game.storedResults());
    await game.page.click('#save');
    const saved = path.join(downloads, 'rez.txt');
    await game.waitUntil('the file saved', async () => fs.existsSync(saved) && fs.statSync(saved).size === reignRez.length);
    same('rez.txt saved to a file', reignRez, fs.readFileSync(saved));
    // Loading over a stored file asks first.
    game.page.once('dialog', (dialog) => dialog.accept());
    fs.writeFileSync(chosen, cp1251('Загружен - 1 очков за 1 лет\r\n'));
    await input.uploadFile(chosen);
    await game.waitUntil('the second file loaded', async () => (await game.storedResults()).length !== reignRez.length);
    same('rez.txt loaded over the stored one', cp1251('Загружен - 1 очков за 1 лет\r\n'), await game.storedResults());
  }),

  'reign-by-keyboard': () => withBrowser(profile('keyboard'), async (browser) => {
    const game = (current = await Game.open(browser, url, '10:00:07', log));
    await reignByKeys(game);
  }),

  // The whole reign by mouse; then the page reloaded in the same browser
  // profile lists the reign again at the next record.
  'reign-by-mouse': () => withBrowser(profile('mouse'), async (browser) => {
    const game = (current = await Game.open(browser, url, '10:00:07', log));
    await reignByMouse(game);
    await game.click(at.edit2); // the list scrolled back to its first line
    await game.keys('Control+Home');
    const reignLine = await firstHallLine(game);
    // Every cue started on the page's audio context, which the reign's first
    // click woke: the browser lets it sound.
    const sounds = await game.sounds();
    log(`sounds started: ${sounds.length}, the context then ${sounds.map((c) => c.state).join(' ')}`);
    if (sounds.length < 8) throw new Error(`${sounds.length} sounds started in the reign`);
    same('the audio context after the reign', 'running',
      await game.page.evaluate(() => loader.module().taveliraSounds.context.state));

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
