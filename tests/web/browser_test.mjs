// The web build in headless Chromium: level 1 played by scripted input to a win, the gold
// claimed, the save found again after a reload, analytics uploaded through the browser's fetch,
// sky and road on screen. Run by make web-test:
//   node --experimental-websocket tests/web/browser_test.mjs   (STUNTWAY_WEB_DIR=build/web)
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { launch, serve } from './devtools.mjs';
import { decodePng, share } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.STUNTWAY_WEB_DIR || join(here, '../../build/web'));
// The desktop win test's script: the autopilot drives, the claim is clicked by name. A browser
// on a busy machine draws a frame in 100 ms or more, and the autopilot takes longer over the
// level with such steps than the desktop's fixed 60 per second: the claim's clicks go on to the
// end of the wait for the win.
const WIN_WAIT_S = 300;
const winScript = (() => {
  const script = JSON.parse(readFileSync(join(here, '../e2e/scripts/win_claim_next_level.json'), 'utf8'));
  const last = script.actions[script.actions.length - 1].t;
  for (let t = last + 0.5; t <= WIN_WAIT_S; t += 1) {
    script.actions.push({ t, do: 'click', object: 'ButtonGold' });
    script.actions.push({ t: t + 0.5, do: 'click', object: 'ButtonTouch' });
  }
  return JSON.stringify(script);
})();
const EVENTS = '/tmp/events.jsonl';
const DATA = '/save/stuntway';

const pageUrl = (base, ...args) =>
  base + 'index.html?' + args.map((a) => 'arg=' + encodeURIComponent(a)).join('&');

// The game's event trace so far, one object per line.
async function events(browser) {
  const text = await browser.evaluate(
    `Module.FS && Module.FS.analyzePath(${JSON.stringify(EVENTS)}).exists ? ` +
    `Module.FS.readFile(${JSON.stringify(EVENTS)}, { encoding: 'utf8' }) : ''`);
  return text.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
}

async function waitForEvent(browser, what, match, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const found = (await events(browser).catch(() => [])).find(match);
    if (found) return found;
    if (Date.now() > end) {
      const tail = (await events(browser).catch(() => [])).slice(-15).map((e) => JSON.stringify(e));
      throw new Error(`no ${what} in ${timeoutMs / 1000} s; last events:\n${tail.join('\n')}\n` +
                      `console:\n${browser.console.slice(-20).join('\n')}`);
    }
    await sleep(250);
  }
}

// The save record as the store in the page holds it, read by SQLite like the desktop store.
async function storedRecord(browser) {
  const dir = mkdtempSync(join(tmpdir(), 'stuntway-web-save-'));
  try {
    for (const name of ['store.db', 'store.db-wal']) {
      const b64 = await browser.evaluate(`(() => {
        const p = ${JSON.stringify(DATA)} + '/${name}';
        if (!Module.FS.analyzePath(p).exists) return '';
        const bytes = Module.FS.readFile(p);
        let s = '';
        for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(s);
      })()`);
      if (b64) writeFileSync(join(dir, name), Buffer.from(b64, 'base64'));
    }
    const text = execFileSync('python3', ['-c',
      'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); r=c.execute("SELECT value FROM kv WHERE key=?",("vellConfig",)).fetchone(); print(r[0] if r else "null")',
      join(dir, 'store.db')], { encoding: 'utf8' });
    return JSON.parse(text);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function frameMs(browser, frames = 120) {
  return browser.evaluate(`new Promise((done) => {
    let n = 0; const t0 = performance.now();
    const step = () => { if (++n < ${frames}) requestAnimationFrame(step); else done((performance.now() - t0) / n); };
    requestAnimationFrame(step);
  })`);
}

test('the page wins level 1, keeps the claimed gold over a reload, uploads by fetch and draws sky and road', { timeout: (WIN_WAIT_S + 300) * 1000 }, async () => {
  // The analytics collector: the game's uploads arrive through the browser's fetch. The first
  // is refused, so the game must see the status and send the events again.
  const uploads = [];
  const server = await serve(webDir, {
    '/collect': (req, body, res) => {
      uploads.push({ method: req.method, type: req.headers['content-type'], body });
      res.writeHead(uploads.length === 1 ? 500 : 200, { 'Content-Type': 'application/json' }).end('{}');
    },
  });
  const settings = JSON.stringify({ cloud: { collector_url: server.url + 'collect', upload_interval: 1, retry_delay: 1 } });
  const browser = await launch();
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    const setup = await browser.addStartScript(`window.Module = { preRun: [function () {
      FS.mkdir('/test'); FS.writeFile('/test/win.json', ${JSON.stringify(winScript)});
      FS.writeFile('/test/settings.json', ${JSON.stringify(settings)}); }] };`);
    await browser.navigate(pageUrl(server.url, '--level', '1', '--autopilot', '--input', '/test/win.json',
                                   '--settings', '/test/settings.json', '--events', EVENTS));
    await browser.waitFor('typeof Module !== "undefined" && Module.calledRun', 60_000, 'the game to start');
    await waitForEvent(browser, 'level 1 start', (e) => e.type === 'level' && e.what === 'start', 60_000);

    // The canvas fills the window in device pixels and follows a resize.
    const size = () => browser.evaluate('[Module.canvas.width, Module.canvas.height, innerWidth, innerHeight, devicePixelRatio]');
    await browser.waitFor('Module.canvas.width === innerWidth && Module.canvas.height === innerHeight', 5_000, 'the canvas to fill the window');
    await browser.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 450, deviceScaleFactor: 2, mobile: false });
    await browser.waitFor('Module.canvas.width === 1600 && Module.canvas.height === 900', 5_000, 'the canvas to follow the resize');
    await browser.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    await browser.waitFor('Module.canvas.width === 1280 && Module.canvas.height === 720', 5_000, `the canvas to come back (${await size()})`);

    // Sound runs once the page was tapped (headless Chromium may allow it before).
    const before = await browser.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
    console.log(`# sound before the first tap: ${before}`);
    await browser.click(640, 600);
    await browser.waitFor('Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running"', 5_000, 'sound after a tap');

    await sleep(2000);
    const shot = await browser.screenshot();
    writeFileSync(join(tmpdir(), 'stuntway-web-level1.png'), shot);
    const img = decodePng(shot);
    const sky = share(img, 0, 0.05, (r, g, b) => b > 170 && b >= r + 10 && b >= g);
    const road = share(img, 0.5, 1, (r, g, b) => Math.max(r, g, b) - Math.min(r, g, b) < 14 && r > 30 && r < 120);
    assert.ok(sky > 0.3, `sky: ${(sky * 100).toFixed(1)}% of the top rows are sky blue`);
    assert.ok(road > 0.15, `road: ${(road * 100).toFixed(1)}% of the lower half is road grey`);
    const ms = await frameMs(browser);
    console.log(`# frame time in headless Chromium while driving: ${ms.toFixed(1)} ms`);

    const win = await waitForEvent(browser, 'win of level 1', (e) => e.type === 'level' && e.what === 'win', WIN_WAIT_S * 1000);
    assert.equal(win.level, 1);
    await waitForEvent(browser, 'claim of the gold', (e) => e.type === 'input' && e.object === 'ButtonGold' && e.ok === true, 60_000);
    const gold = await waitForEvent(browser, 'gold added', (e) => e.type === 'gold' && e.added > 0, 10_000);
    await browser.waitFor('Module.saveSynced() && Module.saveState.done > 0', 10_000, 'the save to reach IndexedDB');

    // Uploads: JSON posts; the refused batch came again.
    assert.ok(uploads.length >= 2, `${uploads.length} uploads reached the collector`);
    for (const u of uploads) {
      assert.equal(u.method, 'POST');
      assert.equal(u.type, 'application/json');
    }
    const first = JSON.parse(uploads[0].body).events, second = JSON.parse(uploads[1].body).events;
    assert.ok(first.length > 0, 'the first upload carries events');
    assert.deepEqual(second[0], first[0], 'the refused events are sent again');
    await sleep(500);
    await browser.waitFor('Module.saveSynced()', 10_000, 'the save to reach IndexedDB');

    // A fresh page: what it finds came from IndexedDB.
    await browser.removeStartScript(setup);
    await browser.navigate(pageUrl(server.url, '--events', EVENTS));
    await browser.waitFor('typeof Module !== "undefined" && Module.calledRun', 60_000, 'the game to start again');
    const record = await storedRecord(browser);
    assert.equal(record?.GameData?.MaxLevel, 2, 'level 2 is open after the reload');
    assert.ok(record.GameData.Gold >= gold.total, `gold ${record.GameData.Gold} kept (claimed up to ${gold.total})`);
    assert.equal(record.CarData.NumberLevel, 1, 'one win toward the free car');

    // The keyboard reaches the game: W starts the saved level.
    await waitForEvent(browser, 'MainScene', (e) => e.type === 'scene_loaded' && e.name === 'MainScene', 60_000);
    await sleep(1000);
    await browser.key('keyDown', 'w', 'KeyW', 87);
    const start = await waitForEvent(browser, 'level start by W', (e) => e.type === 'level' && e.what === 'start', 20_000);
    await browser.key('keyUp', 'w', 'KeyW', 87);
    assert.equal(start.level, 2, 'the reloaded game goes on at level 2');
    const errors = browser.console.filter((l) => /exception|abort|Aborted/i.test(l));
    assert.deepEqual(errors, [], 'no script errors');
  } finally {
    await browser.close();
    await server.close();
  }
});
