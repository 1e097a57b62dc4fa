// A small DevTools-protocol driver for Debian's chromium: the few page calls the browser tests
// need (viewport, navigation, evaluation, real touch events, screenshots, console and page
// errors). It speaks the protocol over Debian's node-ws, so the tests need nothing from npm.
import { spawn } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

const require = createRequire(import.meta.url);
const WebSocket = require("ws");  // Debian's node-ws (NODE_PATH=/usr/share/nodejs)

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Connection {
  constructor(ws, timeoutMs) {
    this.ws = ws;
    this.timeoutMs = timeoutMs;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map();  // sessionId -> (method, params) => void
    ws.on("message", (data) => {
      const msg = JSON.parse(data.toString());
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject, timer } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        clearTimeout(timer);
        if (msg.error) reject(new Error(`${msg.error.message} (${msg.error.code})`));
        else resolve(msg.result);
      } else if (msg.method) {
        const l = this.listeners.get(msg.sessionId || "");
        if (l) l(msg.method, msg.params);
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method} timed out after ${this.timeoutMs} ms`));
      }, this.timeoutMs);
      this.pending.set(id, { resolve, reject, timer });
      this.ws.send(JSON.stringify(sessionId ? { id, method, params, sessionId } : { id, method, params }));
    });
  }
}

class Page {
  constructor(conn, targetId, sessionId) {
    this.conn = conn;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.handlers = { console: [], pageerror: [] };
    this.touchscreen = {
      tap: async (x, y) => { await this.touch("touchStart", [{ x, y }]); await this.touch("touchEnd", []); },
      touchStart: (x, y) => this.touch("touchStart", [{ x, y }]),
      touchMove: (x, y) => this.touch("touchMove", [{ x, y }]),
      touchEnd: () => this.touch("touchEnd", []),
    };
    conn.listeners.set(sessionId, (method, params) => {
      if (method === "Runtime.consoleAPICalled") {
        const text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
        for (const h of this.handlers.console) h({ text: () => text });
      } else if (method === "Runtime.exceptionThrown") {
        const d = params.exceptionDetails;
        const message = (d.exception && d.exception.description) || d.text;
        for (const h of this.handlers.pageerror) h({ message });
      }
    });
  }
  send(method, params) { return this.conn.send(method, params, this.sessionId); }
  on(event, handler) { this.handlers[event].push(handler); }
  touch(type, touchPoints) { return this.send("Input.dispatchTouchEvent", { type, touchPoints }); }
  async setViewport({ width, height, deviceScaleFactor = 1, isMobile = false, hasTouch = false }) {
    await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor, mobile: isMobile });
    await this.send("Emulation.setTouchEmulationEnabled", { enabled: hasTouch, maxTouchPoints: 1 });
  }
  async goto(url) { await this.send("Page.navigate", { url }); }
  // A function (called with the arguments) or an expression, evaluated in the page; its value.
  async evaluate(fn, ...args) {
    const expression = typeof fn === "function" ? `(${fn.toString()})(...${JSON.stringify(args)})` : fn;
    const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error((d.exception && d.exception.description) || d.text);
    }
    return r.result.value;
  }
  async waitForFunction(fn, { timeout = 30000, polling = 100 } = {}, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      let ok = false;
      try { ok = await this.evaluate(fn, ...args); } catch { ok = false; }
      if (ok) return;
      if (Date.now() > until) throw new Error(`waiting for ${String(fn).slice(0, 80)} timed out after ${timeout} ms`);
      await sleep(polling);
    }
  }
  async screenshot() {
    const r = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(r.data, "base64");
  }
  async close() { await this.conn.send("Target.closeTarget", { targetId: this.targetId }); }
}

// Starts chromium headless with these flags; resolves to { newPage(), close() }.
export async function launch({ executablePath, args = [], protocolTimeout = 600000 }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "snapquest-chromium-"));
  const proc = spawn(executablePath, ["--headless=new", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
                                      ...args, "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
  const endpoint = await new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error("chromium did not start: " + seen.slice(-400))), 60000);
    proc.stderr.on("data", (d) => {
      seen += d.toString();
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    proc.on("exit", (code) => { clearTimeout(timer); reject(new Error(`chromium exited (${code}): ${seen.slice(-400)}`)); });
  });
  const ws = new WebSocket(endpoint, { perMessageDeflate: false, maxPayload: 512 * 1024 * 1024 });
  await new Promise((resolve, reject) => { ws.once("open", resolve); ws.once("error", reject); });
  const conn = new Connection(ws, protocolTimeout);
  return {
    // Files the pages download land in this folder (headless chromium drops them otherwise).
    async downloadsTo(dir) {
      await conn.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: path.resolve(dir) });
    },
    async newPage() {
      const { targetId } = await conn.send("Target.createTarget", { url: "about:blank" });
      const { sessionId } = await conn.send("Target.attachToTarget", { targetId, flatten: true });
      const page = new Page(conn, targetId, sessionId);
      await page.send("Runtime.enable");
      await page.send("Page.enable");
      return page;
    },
    async close() {
      const exited = new Promise((resolve) => {
        if (proc.exitCode !== null) resolve();
        else proc.once("exit", resolve);
      });
      try { await conn.send("Browser.close"); } catch { /* already gone */ }
      ws.close();
      await Promise.race([exited, sleep(5000)]);
      proc.kill("SIGKILL");
      await Promise.race([exited, sleep(2000)]);
      try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
      } catch (e) {
        console.warn(`could not remove the browser profile ${profile}: ${e.message}`);
      }
    },
  };
}
