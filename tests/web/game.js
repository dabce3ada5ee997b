// SPDX-License-Identifier: GPL-3.0-or-later
// The game's page played in Chromium as a person plays it: clicks and keys on
// the window, what the screen shows read from screenshots, the page's clock
// set from outside before the program loads. Positions are the window's
// design coordinates (798 x 534), which are the page's CSS pixels.
'use strict';
const {decodePng} = require('./png.js');

const timeoutMs = 20000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Screen regions (left top width height) and click points (design centres), as
// the desktop's driver names them.
const region = {
  edit1: [168, 272, 169, 24],
  buy: [360, 272, 75, 25],
  trading: [16, 248, 316, 16],
  report: [160, 16, 48, 16],
  next: [700, 272, 60, 25],
  hallButton: [360, 176, 113, 25],
  edit2: [80, 176, 153, 24],
  hallList: [16, 0, 329, 25],
};
const at = {
  edit1: [252, 284], button13: [312, 332], buy: [397, 284], sell: [493, 284], endTrading: [620, 284],
  reportOk: [637, 284], balance: [80, 28], next: [700, 284], hall: [416, 188], edit2: [156, 188],
  button2: [272, 188], exit: [416, 220],
};
const gridColumns = [191, 162, 172, 171];
const gridRowPitch = 25;

// Where each Russian letter lies on a PC keyboard (ЙЦУКЕН), for its key events.
const russianKeys = new Map(
  [...'йцукенгшщзхъ'].map((c, i) => [c, ['KeyQ', 'KeyW', 'KeyE', 'KeyR', 'KeyT', 'KeyY', 'KeyU', 'KeyI', 'KeyO',
    'KeyP', 'BracketLeft', 'BracketRight'][i]])
    .concat([...'фывапролджэ'].map((c, i) => [c, ['KeyA', 'KeyS', 'KeyD', 'KeyF', 'KeyG', 'KeyH', 'KeyJ', 'KeyK',
      'KeyL', 'Semicolon', 'Quote'][i]]))
    .concat([...'ячсмитьбю'].map((c, i) => [c, ['KeyZ', 'KeyX', 'KeyC', 'KeyV', 'KeyB', 'KeyN', 'KeyM', 'Comma',
      'Period'][i]])));

// Run in the page before anything else: the clock stands at the time the
// driver sets (milliseconds since the epoch), as libfaketime makes it stand
// for the desktop's game; the page's timers and animation frames run on.
// Every sound the page starts is counted, with the audio context's state then.
function pageHooks() {
  const RealDate = Date;
  let fixed = null;
  class StoppedDate extends RealDate {
    constructor(...args) {
      if (args.length === 0 && fixed !== null) super(fixed);
      else super(...args);
    }
    static now() { return fixed !== null ? fixed : RealDate.now(); }
  }
  globalThis.Date = StoppedDate;
  globalThis.taveliraTest = {setClock: (ms) => { fixed = ms; }, sounds: []};
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    globalThis.taveliraTest.sounds.push({state: this.context.state, seconds: this.buffer && this.buffer.duration});
    return start.apply(this, args);
  };
}

class Game {
  constructor(page, log) {
    this.page = page;
    this.log = log;
  }

  // A new page of `browser` showing the game at `clock` ("hh:mm:ss" on 2026-01-01, UTC).
  static async open(browser, url, clock, log) {
    const page = await browser.newPage();
    await page.setViewport({width: 900, height: 700});
    await page.evaluateOnNewDocument(pageHooks);
    await page.evaluateOnNewDocument((ms) => globalThis.taveliraTest.setClock(ms), Game.clockMs(clock));
    page.on('console', (m) => { if (!/WebGL|GPU stall|favicon/.test(m.text())) log(`page: ${m.text()}`); });
    page.on('pageerror', (e) => log(`page error: ${e.message}`));
    const game = new Game(page, log);
    await page.goto(url);
    await game.waitForStart();
    return game;
  }

  static clockMs(clock) { return Date.parse(`2026-01-01T${clock}Z`); }

  async waitForStart() {
    await this.page.waitForSelector('#screen:not([hidden])', {timeout: 60000});
    this.origin = await this.page.$eval('#screen', (c) => {
      const r = c.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    await this.waitUntil('the start screen\'s entry field', async () => this.drawn(region.edit1));
  }

  async setClock(clock) {
    await this.page.evaluate((ms) => globalThis.taveliraTest.setClock(ms), Game.clockMs(clock));
  }

  // The window as the screen shows it.
  async screen() {
    const [left, top, width, height] = this.origin;
    const png = await this.page.screenshot({clip: {x: left, y: top, width, height}});
    return decodePng(Buffer.from(png));
  }

  async colours(r, image) {
    const screen = image || (await this.screen());
    const seen = new Set();
    for (let y = r[1]; y < r[1] + r[3]; ++y)
      for (let x = r[0]; x < r[0] + r[2]; ++x) seen.add(screen.at(x, y).join());
    return seen.size;
  }

  async drawn(r, image) { return (await this.colours(r, image)) > 4; }
  async blank(r, image) { return (await this.colours(r, image)) <= 2; }

  async waitUntil(what, test) {
    const deadline = Date.now() + timeoutMs;
    while (!(await test())) {
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }

  // The open box, if any: the title bar Qt draws for it, the kind from its
  // icon's colours ('error', 'warning', 'question', or 'entry' without one).
  async box(image) {
    const screen = image || (await this.screen());
    const isTitle = (x, y) => {
      const [r, g, b] = screen.at(x, y);
      return Math.abs(r - 48) < 12 && Math.abs(g - 140) < 12 && Math.abs(b - 198) < 12;
    };
    for (let y = 0; y < screen.height; y += 2) {
      for (let x = 0; x + 60 < screen.width; x += 30) {
        if (!isTitle(x, y) || !isTitle(x + 30, y) || !isTitle(x + 60, y)) continue;
        let left = x, right = x, top = y, bottom = y;
        while (left > 0 && isTitle(left - 1, y)) --left;
        while (right + 1 < screen.width && isTitle(right + 1, y)) ++right;
        while (top > 0 && isTitle(x, top - 1)) --top;
        while (bottom + 1 < screen.height && isTitle(x, bottom + 1)) ++bottom;
        if (right - left < 150) continue; // a selected cell, not a box's title bar
        let look = '';
        for (let sy = bottom + 1; sy < bottom + 120 && sy < screen.height; sy += 7)
          for (let sx = left; sx < right; sx += 7) look += screen.at(sx, sy).join(',') + ';';
        return {left, right, top, bottom, look, kind: this.kindOf(screen, left, bottom + 1, right)};
      }
    }
    return null;
  }

  kindOf(screen, left, top, right) {
    let red = 0, yellow = 0, blue = 0;
    for (let y = top; y < top + 48 && y < screen.height; ++y)
      for (let x = left; x < left + 56 && x < right; ++x) {
        const [r, g, b] = screen.at(x, y);
        if (r > 180 && g < 80 && b < 80) ++red;
        else if (r > 200 && g > 180 && b < 90) ++yellow;
        else if (b > 160 && r < 90) ++blue;
      }
    if (red > 20) return 'error';
    if (yellow > 20) return 'warning';
    if (blue > 20) return 'question';
    return 'entry';
  }

  async waitForBox(what) {
    let found = null;
    await this.waitUntil(what, async () => (found = await this.box()) !== null);
    return found;
  }

  // Answers the open box with keys (and text first), waiting until it closes.
  async answerBox(what, {text = '', keys = ['Enter']} = {}) {
    const box = await this.waitForBox(what);
    if (text) await this.type(text);
    for (const key of keys) await this.page.keyboard.press(key);
    // Closed, or another box in its place.
    await this.waitUntil(`${what} to close`, async () => {
      const now = await this.box();
      return now === null || now.look !== box.look || now.left !== box.left || now.top !== box.top;
    });
    // The focus goes back to the window in the page's next turns.
    await sleep(200);
    return box;
  }

  // No box comes after a step that must not show one.
  async expectNoBox(step) {
    await sleep(300);
    const box = await this.box();
    if (box) throw new Error(`${step} showed a box (${box.kind})`);
  }

  point([x, y]) { return [this.origin[0] + x, this.origin[1] + y]; }

  async click(p) {
    const [x, y] = this.point(p);
    await this.page.mouse.click(x, y);
    // Qt's page delivers a click in its next frame, a key at once: a key
    // pressed as fast after the click would reach the focus before the click.
    await sleep(100);
  }

  // Latin text and digits as a US keyboard types them, Russian letters as a
  // Russian one does: each a key going down at its place, then up.
  async type(text) {
    for (const c of text) {
      const code = russianKeys.get(c.toLowerCase());
      if (code) {
        this.session = this.session || (await this.page.createCDPSession());
        for (const type of ['keyDown', 'keyUp'])
          await this.session.send('Input.dispatchKeyEvent',
            {type, key: c, code, text: type === 'keyDown' ? c : undefined, unmodifiedText: c});
      } else {
        await this.page.keyboard.type(c);
      }
      await sleep(20);
    }
  }

  async keys(...names) {
    for (const name of names) {
      const chord = name.split('+');
      for (const k of chord) await this.page.keyboard.down(k);
      for (const k of chord.reverse()) await this.page.keyboard.up(k);
      await sleep(40);
    }
  }

  // The top visible row of the ledger grid at column col.
  gridPoint(col) {
    let x = 32 + 1;
    for (let i = 0; i < col; ++i) x += gridColumns[i] + 1;
    return [x + gridColumns[col] / 2, 312 + 1 + gridRowPitch + 12];
  }

  async gridGo(row, col) {
    await this.click(this.gridPoint(col));
    await this.keys(...Array(8).fill('ArrowUp'), ...Array(row - 1).fill('ArrowDown'));
  }

  // Whether the ledger grid has the keyboard: its current cell shows selected.
  async gridFocused() {
    const screen = await this.screen();
    let selected = 0;
    for (let y = 337; y < 520; y += 2)
      for (let x = 33; x < 760; x += 3) {
        const [r, g, b] = screen.at(x, y);
        if (Math.abs(r - 48) < 12 && Math.abs(g - 140) < 12 && Math.abs(b - 198) < 12) ++selected;
      }
    return selected > 20;
  }

  // Tab until the grid has the keyboard.
  async focusGrid() {
    for (let i = 0; i < 16 && !(await this.gridFocused()); ++i) await this.keys('Tab');
    if (!(await this.gridFocused())) throw new Error('Tab never reaches the ledger grid');
  }

  async tradingShown() {
    const s = await this.screen();
    return (await this.drawn(region.trading, s)) && (await this.drawn(region.buy, s));
  }

  async waitTrading() { await this.waitUntil('the trading screen', () => this.tradingShown()); }

  async reportShown() {
    const s = await this.screen();
    return (await this.blank(region.buy, s)) && (await this.drawn(region.report, s));
  }

  // The stored results file's bytes, as the page's storage holds them.
  async storedResults() {
    const bytes = await this.page.evaluate(async () => {
      const stored = await taveliraStorage.read('rez.txt');
      return stored ? Array.from(stored) : null;
    });
    return bytes && Buffer.from(bytes);
  }

  async sounds() { return this.page.evaluate(() => globalThis.taveliraTest.sounds); }
}

module.exports = {Game, region, at, sleep};
