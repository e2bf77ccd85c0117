// A small driver for headless Chromium over the DevTools protocol: node's own WebSocket, no
// packages. It serves a folder on 127.0.0.1, opens pages, evaluates script, sends trusted
// input and takes screenshots.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
};

/// Serves `root` on 127.0.0.1 (a free port); resolves to { url, close }. `routes` maps a path
/// to a handler (req, body, res) for requests the files do not answer.
export function serve(root, routes = {}) {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    if (routes[path]) {
      const chunks = [];
      req.on('data', (c) => chunks.push(c));
      req.on('end', () => routes[path](req, Buffer.concat(chunks).toString('utf8'), res));
      return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(root) + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    res.end(readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`,
                close: () => new Promise((r) => server.close(r)) });
    });
  });
}

/// Starts headless Chromium with WebGL 2 on its software renderer; resolves to a Browser.
export async function launch({ width = 1280, height = 720 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'stuntway-chromium-'));
  const args = [
    '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    // What a player's browser does: sound only after the first tap or key.
    '--autoplay-policy=user-gesture-required',
    `--window-size=${width},${height}`, '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    'about:blank',
  ];
  const proc = spawn('chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr += d; });
  const portFile = join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 200 && !existsSync(portFile); i++) await sleep(50);
  if (!existsSync(portFile)) {
    proc.kill();
    throw new Error('chromium did not start: ' + stderr.slice(-2000));
  }
  const port = readFileSync(portFile, 'utf8').split('\n')[0];
  const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = list.find((t) => t.type === 'page');
  const browser = new Browser(proc, profile, page.webSocketDebuggerUrl);
  await browser.open();
  return browser;
}

export class Browser {
  constructor(proc, profile, wsUrl) {
    this.proc = proc;
    this.profile = profile;
    this.wsUrl = wsUrl;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.console = [];
  }

  open() {
    return new Promise((resolve, reject) => {
      this.ws = new WebSocket(this.wsUrl);
      this.ws.onopen = async () => {
        await this.send('Page.enable');
        await this.send('Runtime.enable');
        resolve();
      };
      this.ws.onerror = (e) => reject(new Error('devtools connection failed: ' + e.message));
      this.ws.onmessage = (m) => this.onMessage(JSON.parse(m.data));
    });
  }

  onMessage(msg) {
    if (msg.id && this.pending.has(msg.id)) {
      const { resolve, reject } = this.pending.get(msg.id);
      this.pending.delete(msg.id);
      if (msg.error) reject(new Error(msg.error.message));
      else resolve(msg.result);
      return;
    }
    if (msg.method === 'Runtime.consoleAPICalled') {
      this.console.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    } else if (msg.method === 'Runtime.exceptionThrown') {
      const d = msg.params.exceptionDetails;
      this.console.push('exception: ' + (d.exception?.description ?? d.text));
    }
    for (const l of this.listeners) l(msg);
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  waitEvent(method, timeoutMs) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} in ${timeoutMs} ms`)), timeoutMs);
      const l = (msg) => {
        if (msg.method !== method) return;
        clearTimeout(timer);
        this.listeners = this.listeners.filter((x) => x !== l);
        resolve(msg.params);
      };
      this.listeners.push(l);
    });
  }

  async navigate(url, timeoutMs = 30000) {
    const loaded = this.waitEvent('Page.loadEventFired', timeoutMs);
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload(timeoutMs = 30000) {
    const loaded = this.waitEvent('Page.loadEventFired', timeoutMs);
    await this.send('Page.reload', { ignoreCache: true });
    await loaded;
  }

  /// Runs `script` before any of the page's own (for later loads too, until removed).
  async addStartScript(script) {
    const { identifier } = await this.send('Page.addScriptToEvaluateOnNewDocument', { source: script });
    return identifier;
  }
  removeStartScript(identifier) {
    return this.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
  }

  /// The value of `expression` in the page (promises awaited).
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) {
      throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    }
    return r.result.value;
  }

  /// Polls `expression` until it is truthy; its value, or an error naming `what`.
  async waitFor(expression, timeoutMs, what = expression, intervalMs = 100) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.evaluate(expression).catch(() => undefined);
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
      await sleep(intervalMs);
    }
  }

  /// A trusted tap of the left mouse button at (x, y) in CSS pixels.
  async click(x, y) {
    for (const type of ['mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }

  /// A trusted key press; `key` as in KeyboardEvent.key, `code` as KeyboardEvent.code.
  async key(type, key, code, keyCode) {
    await this.send('Input.dispatchKeyEvent', {
      type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode,
    });
  }

  /// A PNG of the page as a Buffer.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    try { await this.send('Browser.close'); } catch { /* already gone */ }
    this.ws?.close();
    await new Promise((r) => { if (this.proc.exitCode !== null) r(); else this.proc.on('exit', r); });
    rmSync(this.profile, { recursive: true, force: true });
  }
}
