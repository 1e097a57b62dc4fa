#!/usr/bin/env node
// Plays the browser build in headless chromium (Debian's) over the DevTools protocol (cdp.mjs):
//   node tests/web/browser-test.mjs --page build/web/app --native build/ci/app/snapquest
// 1. The scripted whole game: no page error, the end line, and state dumps equal (within float
//    noise) to the desktop's --headless run of the same script, fixed step and seed.
// 2. The scripted walk's screenshots against the desktop's offscreen renders, within a tolerance.
// 3. Real touch events on a phone-shaped page: the first tap only starts play, a drag walks and
//    turns, a tap on the camera button raises the camera, the shutter shoots.
// 4. Screen fitting at 1080x2400 (pixel ratio 3), 1536x2048, 540x960 and a landscape window, and
//    after the phone turns: every control inside the screen, the 3D view at 9:16.
// Exits 1 on the first failed check, naming it.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch } from "./cdp.mjs";
import { servePage } from "./serve.mjs";
import { comparePngs, readPng } from "./png.mjs";

const opts = { page: "build/web/app", native: "build/ci/app/snapquest", out: "build/web-test", only: "" };
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
fs.mkdirSync(opts.out, { recursive: true });
const STEP = "0.016666666666666666";
const failures = [];
function check(ok, what) {
  if (ok) { console.log(`  ok   ${what}`); return; }
  console.log(`  FAIL ${what}`);
  failures.push(what);
}

// ---- a static server for the page ----
const { server, base } = await servePage(opts.page);

// ---- the browser ----
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (apt-get install chromium), or set CHROMIUM");
}
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--no-first-run", "--mute-audio",
              "--autoplay-policy=no-user-gesture-required"];
if (process.getuid?.() === 0) args.push("--no-sandbox");  // chromium refuses to start as root otherwise
const browser = await launch({ executablePath: findChromium(), args, protocolTimeout: 3600000 });

// Opens the page with these game options; collects the console and page errors.
async function open(viewport, gameArgs, { tapToStart = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const log = [], errors = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => errors.push(e.message));
  const query = new URLSearchParams({ args: gameArgs.join(" ") });
  if (tapToStart) query.set("start", "tap");
  await page.goto(base + "?" + query.toString());
  await page.waitForFunction("window.snapquestReady === true", { timeout: 180000 });
  return { page, log, errors };
}
const readText = (page, file) => page.evaluate((f) => Module.FS.readFile(f, { encoding: "utf8" }), file);
const readBytes = async (page, file) => Buffer.from(await page.evaluate((f) => Array.from(Module.FS.readFile(f)), file));
async function dumpNow(page, name) {
  const asked = await page.evaluate((n) => Module.ccall("snapquest_dump", "number", ["string"], [n]), name);
  if (!asked) throw new Error("the page took no dump request");
  await page.waitForFunction((n) => { try { Module.FS.stat("/out/" + n); return true; } catch { return false; } },
                             { timeout: 60000 }, name);
  return JSON.parse(await readText(page, "/out/" + name));
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function object(dump, name) {
  const o = dump.objects.find((x) => x.name === name || x.path === name);
  if (!o) throw new Error(`no object ${name} in the dump`);
  return o;
}
const fields = (o, type) => (o.components.find((c) => c.type === type) || { fields: {} }).fields;

function runNative(script, outDir, extra = []) {
  fs.rmSync(outDir, { recursive: true, force: true });
  execFileSync(opts.native, ["--headless", "--script", script, "--seed", "1", "--fixed-step", STEP,
                             "--out", outDir, "--quiet", ...extra],
               { stdio: ["ignore", "inherit", "inherit"], env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
}

// ---- dumps compared field by field ----
const TOL = 2e-3;
function near(a, b) { return Math.abs(a - b) <= TOL * Math.max(1, Math.abs(a), Math.abs(b)); }
function compareValue(a, b, where, out) {
  if (out.length > 12) return;
  if (typeof a === "number" && typeof b === "number") {
    if (!near(a, b)) out.push(`${where}: ${a} vs ${b}`);
  } else if (Array.isArray(a) && Array.isArray(b)) {
    if (a.length !== b.length) { out.push(`${where}: length ${a.length} vs ${b.length}`); return; }
    a.forEach((v, i) => compareValue(v, b[i], `${where}[${i}]`, out));
  } else if (a && b && typeof a === "object" && typeof b === "object") {
    for (const k of Object.keys(a)) compareValue(a[k], b[k], `${where}.${k}`, out);
  } else if (a !== b) {
    out.push(`${where}: ${JSON.stringify(a)} vs ${JSON.stringify(b)}`);
  }
}
function angleNear(a, b) { const d = (((a - b) % 360) + 540) % 360 - 180; return Math.abs(d) <= 0.05; }
// Where the page can hand files to the device it shows the album's share button, and the scripted
// share is done: the desktop's headless run can do neither.
const SHARE_ONLY = { active: new Set(["albumShare"]), fields: new Set(["_shareCount"]) };
function compareDumps(native, web) {
  const out = [];
  // The share button with everything under it.
  const shareRoots = native.objects.filter((o) => SHARE_ONLY.active.has(o.id)).map((o) => o.path);
  const shareOnly = (p) => shareRoots.some((r) => p === r || p.startsWith(r + "/"));
  if (native.frame !== web.frame) out.push(`frame ${native.frame} vs ${web.frame}`);
  // Clones share a path (every target icon is .../IconLayer/TargetIcon): match the nth of each.
  const byPath = new Map();
  for (const o of web.objects) byPath.set(o.path, [...(byPath.get(o.path) || []), o]);
  const seen = new Map();
  for (const o of native.objects) {
    const n = seen.get(o.path) || 0;
    seen.set(o.path, n + 1);
    const w = (byPath.get(o.path) || [])[n];
    if (!w) { out.push(`${o.path} missing`); continue; }
    if (o.activeInHierarchy !== w.activeInHierarchy && !shareOnly(o.path)) out.push(`${o.path}: active ${o.activeInHierarchy} vs ${w.activeInHierarchy}`);
    compareValue(o.position, w.position, `${o.path}.position`, out);
    o.rotation.forEach((v, i) => { if (!angleNear(v, w.rotation[i])) out.push(`${o.path}.rotation[${i}]: ${v} vs ${w.rotation[i]}`); });
    o.components.forEach((c, i) => {
      const strip = (x) => x && x.fields ? { ...x, fields: Object.fromEntries(Object.entries(x.fields).filter(([k]) => !SHARE_ONLY.fields.has(k))) } : x;
      compareValue(strip(c), strip(w.components[i]), `${o.path}.${c.type}`, out);
    });
    if (out.length > 12) break;
  }
  return out;
}

async function scriptedGame() {
  console.log("scripted whole game, browser against desktop");
  const script = "assets/scripts/full-game.json";
  const dumps = JSON.parse(fs.readFileSync(script, "utf8")).steps.filter((s) => s.dump).map((s) => s.dump);
  const nativeOut = path.join(opts.out, "native-game");
  runNative(script, nativeOut, ["--no-render"]);
  const downloads = path.join(opts.out, "downloads");
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  await browser.downloadsTo(downloads);
  const t0 = Date.now();
  const { page, log, errors } = await open({ width: 540, height: 960, deviceScaleFactor: 1 },
    ["--script", "/" + script, "--seed", "1", "--fixed-step", STEP, "--out", "/out"]);
  await page.waitForFunction("window.snapquestExit !== undefined", { timeout: 1800000, polling: 1000 });
  const code = await page.evaluate("window.snapquestExit");
  const cost = log.find((l) => l.includes("the game's work"));
  console.log(`  (browser run: ${((Date.now() - t0) / 1000).toFixed(1)} s wall; ${cost || "no frame cost line"})`);
  check(errors.length === 0, `no page error${errors.length ? ": " + errors[0] : ""}`);
  check(code === 0 && log.some((l) => l.includes("run ended with exit code 0")), "the run ends with exit code 0");
  for (const d of dumps) {
    const native = JSON.parse(fs.readFileSync(path.join(nativeOut, d), "utf8"));
    const web = JSON.parse(await readText(page, "/out/" + d));
    const diff = compareDumps(native, web);
    check(diff.length === 0, `dump ${d} equals the desktop's${diff.length ? ": " + diff.slice(0, 4).join("; ") : ""}`);
  }
  // The album's share button: headless chromium has no share sheet, so the photo is downloaded.
  const shared = JSON.parse(await readText(page, "/out/16-shared.json"));
  const album = fields(shared.objects.find((o) => o.id === "album"), "PhotoAlbum");
  check(album._shareCount === 1 && shared.objects.find((o) => o.id === "albumShare").activeInHierarchy,
        "the album's share button is shown and hands the photo over");
  const deadline = Date.now() + 10000;
  let files = [];
  while (Date.now() < deadline) {
    files = fs.readdirSync(downloads).filter((f) => /^snapquest-\d{8}-\d{6}-\d{3}(-\d+)?\.png$/.test(f));
    if (files.length) break;
    await sleep(200);
  }
  let photo = null;
  try { photo = files.length ? readPng(fs.readFileSync(path.join(downloads, files[0]))) : null; } catch { photo = null; }
  check(photo !== null && photo.width > 100 && photo.width === photo.height,
        `the shared photo is downloaded as a square PNG named by its time (${files[0] || "none"}${photo ? `, ${photo.width}x${photo.height}` : ""})`);
  await page.close();
}

async function scriptedScreenshots() {
  console.log("scripted walk, screenshots against the desktop's");
  const script = "assets/scripts/demo-walk.json";
  const shots = JSON.parse(fs.readFileSync(script, "utf8")).steps.filter((s) => s.screenshot).map((s) => s.screenshot);
  const nativeOut = path.join(opts.out, "native-walk");
  runNative(script, nativeOut);
  const { page, log, errors } = await open({ width: 540, height: 960, deviceScaleFactor: 1 },
    ["--script", "/" + script, "--seed", "1", "--fixed-step", STEP, "--out", "/out"]);
  await page.waitForFunction("window.snapquestExit !== undefined", { timeout: 900000, polling: 1000 });
  check(errors.length === 0, "no page error");
  const firstFrame = await page.evaluate("window.snapquestFirstFrame");
  const cost = log.find((l) => l.includes("the game's work"));
  console.log(`  (page to first frame: ${(firstFrame / 1000).toFixed(2)} s; ${cost || "no frame cost line"})`);
  for (const s of shots) {
    const web = await readBytes(page, "/out/" + s);
    fs.writeFileSync(path.join(opts.out, "web-" + s), web);
    const c = comparePngs(readPng(fs.readFileSync(path.join(nativeOut, s))), readPng(web));
    check(c.sameSize && c.mean < 4 && c.farShare < 0.02,
          `screenshot ${s} matches the desktop's (mean difference ${c.mean.toFixed(2)}, ${(100 * c.farShare).toFixed(2)} % far off)`);
  }
  await page.close();
}

// The game's own work per frame, logic only, in the page and on the desktop (reported, not
// judged: speed is measured by the benches). A shared machine's load comes and goes, so the two
// take turns for a few rounds and the medians are compared; every run is the same whole game.
const COST_ROUNDS = Math.max(1, Number(process.env.SQ_COST_ROUNDS || 3));
// "… the game's work 0.123 ms a frame …" to its milliseconds (NaN when the line is missing).
function workMs(line) {
  const m = /the game's work ([0-9.]+) ms a frame/.exec(line || "");
  return m ? Number(m[1]) : NaN;
}
const median = (xs) => { const v = [...xs].sort((a, b) => a - b); return v[Math.floor((v.length - 1) / 2)]; };
async function frameCost() {
  console.log(`the game's work per frame, logic only, browser against desktop (${COST_ROUNDS} rounds)`);
  const script = "assets/scripts/full-game.json";
  const pick = (lines) => (lines.find((l) => l.includes("the game's work")) || "").replace(/^snapquest: /, "");
  const desktop = [], browserMs = [];
  for (let round = 1; round <= COST_ROUNDS; round++) {
    const native = execFileSync(opts.native, ["--headless", "--no-render", "--script", script, "--seed", "1",
                                              "--fixed-step", STEP, "--out", path.join(opts.out, "native-cost")],
                                { encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
    const { page, log, errors } = await open({ width: 540, height: 960, deviceScaleFactor: 1 },
      ["--headless", "--no-render", "--script", "/" + script, "--seed", "1", "--fixed-step", STEP, "--out", "/out"]);
    await page.waitForFunction("window.snapquestExit !== undefined", { timeout: 1800000, polling: 1000 });
    check(errors.length === 0 && (await page.evaluate("window.snapquestExit")) === 0,
          `the logic-only run ends cleanly (round ${round})`);
    const d = pick(native.split("\n")), b = pick(log);
    console.log(`  (desktop: ${d}; browser: ${b})`);
    check(Number.isFinite(workMs(d)) && Number.isFinite(workMs(b)), `both runs report their work a frame (round ${round})`);
    desktop.push(workMs(d));
    browserMs.push(workMs(b));
    await page.close();
  }
  const nd = median(desktop), nb = median(browserMs);
  console.log(`  (medians: desktop ${nd.toFixed(3)} ms, browser ${nb.toFixed(3)} ms a frame: ${(nb / nd).toFixed(2)}x)`);
}

// Screen pixels (bottom-left origin) to the page's CSS pixels (top-left origin).
const toCss = (dump, [x, y], dpr) => ({ x: x / dpr, y: (dump.screen[1] - y) / dpr });

async function realTouches() {
  console.log("real touches on a phone-shaped page");
  const dpr = 2;
  const { page, errors } = await open({ width: 360, height: 640, deviceScaleFactor: dpr, isMobile: true, hasTouch: true },
                                      ["--out", "/out"], { tapToStart: true });
  await page.touchscreen.tap(180, 320);  // the start overlay: sound on, not a touch of the game
  await sleep(500);
  const start = await dumpNow(page, "touch-0.json");
  check(start.screen[0] === 720 && start.screen[1] === 1280, `the screen is the canvas in device pixels (${start.screen})`);
  const p0 = object(start, "Player");
  // Drag up from the lower middle and hold: walks forward.
  await page.touchscreen.touchStart(180, 500);
  for (let i = 1; i <= 10; i++) { await page.touchscreen.touchMove(180, 500 - 20 * i); await sleep(20); }
  await sleep(2500);
  await page.touchscreen.touchEnd();
  await sleep(300);
  const walked = await dumpNow(page, "touch-1.json");
  const p1 = object(walked, "Player");
  const dist = Math.hypot(p1.position[0] - p0.position[0], p1.position[2] - p0.position[2]);
  check(dist > 2, `a held upward drag walks the player (${dist.toFixed(2)} m)`);
  // Drag sideways: turns.
  await page.touchscreen.touchStart(100, 400);
  for (let i = 1; i <= 10; i++) { await page.touchscreen.touchMove(100 + 15 * i, 400); await sleep(20); }
  await sleep(800);
  await page.touchscreen.touchEnd();
  await sleep(300);
  const turned = await dumpNow(page, "touch-2.json");
  const yaw = (((object(turned, "Player").rotation[1] - p1.rotation[1]) % 360) + 540) % 360 - 180;
  check(Math.abs(yaw) > 10, `a sideways drag turns the player (${yaw.toFixed(1)} degrees)`);
  // The camera button, tapped where the game draws it.
  const button = object(turned, "CameraButton");
  const at = toCss(turned, centre(button), dpr);
  await page.touchscreen.tap(at.x, at.y);
  await sleep(2500);
  const raised = await dumpNow(page, "touch-3.json");
  const live = object(raised, "LiveView");
  check(live.activeInHierarchy, "a tap on the camera button raises the camera (the live view is up)");
  const shutter = object(raised, "Shutter");
  const s = toCss(raised, centre(shutter), dpr);
  const pulses = raised.hapticPulses;
  await page.touchscreen.tap(s.x, s.y);
  await sleep(2500);
  const shot = await dumpNow(page, "touch-4.json");
  check(shot.hapticPulses > pulses, "the shutter vibrates where the device can");
  check(errors.length === 0, `no page error${errors.length ? ": " + errors[0] : ""}`);
  await page.close();
}

// The whole widget on the screen.
function inside(dump, o) {
  const [x, y, w, h] = o.screenRect;
  return w > 0 && h > 0 && x >= -0.5 && y >= -0.5 && x + w <= dump.screen[0] + 0.5 && y + h <= dump.screen[1] + 0.5;
}
const centre = (o) => [o.screenRect[0] + o.screenRect[2] / 2, o.screenRect[1] + o.screenRect[3] / 2];
// The controls on the screen and over the 3D view, which keeps 9:16; and the camera button drawn
// where the layout puts it (the coral of its face in the game's own screenshot).
async function fittedChecks(page, dump, label) {
  const cam = object(dump, "Main Camera");
  const rect = fields(cam, "Camera").rect;
  const view = [rect[0] * dump.screen[0], rect[1] * dump.screen[1], rect[2] * dump.screen[0], rect[3] * dump.screen[1]];
  for (const name of ["CameraButton", "Shutter", "ZoomSlider", "QuestPopup"]) {
    const o = object(dump, name);
    const [x, y, w, h] = o.screenRect;
    const over = x >= view[0] - 0.5 && y >= view[1] - 0.5 && x + w <= view[0] + view[2] + 0.5 && y + h <= view[1] + view[3] + 0.5;
    check(inside(dump, o) && over, `${label}: ${name} inside the ${dump.screen[0]}x${dump.screen[1]} screen, over the 3D view`);
  }
  const aspect = view[2] / view[3];
  check(Math.abs(aspect - 9 / 16) < 0.01, `${label}: the 3D view keeps 9:16 (${aspect.toFixed(3)})`);
  const shot = `fit-${dump.screen[0]}x${dump.screen[1]}.png`;
  await page.evaluate((n) => Module.ccall("snapquest_screenshot", "number", ["string"], [n]), shot);
  await page.waitForFunction((n) => { try { Module.FS.stat("/out/" + n); return true; } catch { return false; } },
                             { timeout: 60000 }, shot);
  const bytes = await readBytes(page, "/out/" + shot);
  fs.writeFileSync(path.join(opts.out, shot), bytes);
  const png = readPng(bytes);
  const [cx, cy] = centre(object(dump, "CameraButton"));
  // Halfway between the centre and the left edge of the round face: off the white glyph.
  const px = Math.round(cx - object(dump, "CameraButton").screenRect[2] * 0.3), py = Math.round(png.height - cy);
  const i = (py * png.width + px) * 4;
  const [r, g, b] = [png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]];
  check(r > 200 && g > 70 && g < 170 && b < 140, `${label}: the camera button is drawn where it takes taps (rgb ${r},${g},${b})`);
}

async function screenFitting() {
  console.log("screen fitting");
  const sizes = [
    { label: "20:9 phone", v: { width: 360, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
    { label: "4:3 tablet", v: { width: 1536, height: 2048, deviceScaleFactor: 1 } },
    { label: "540x960", v: { width: 540, height: 960, deviceScaleFactor: 1 } },
    { label: "landscape window", v: { width: 1280, height: 720, deviceScaleFactor: 1 } },
  ];
  for (const { label, v } of sizes) {
    const { page, errors } = await open(v, ["--out", "/out"]);
    await sleep(500);
    const dump = await dumpNow(page, "fit.json");
    check(dump.screen[0] === v.width * v.deviceScaleFactor && dump.screen[1] === v.height * v.deviceScaleFactor,
          `${label}: the screen is ${v.width * v.deviceScaleFactor}x${v.height * v.deviceScaleFactor} pixels`);
    await fittedChecks(page, dump, label);
    if (label === "20:9 phone") {
      fs.writeFileSync(path.join(opts.out, "phone-1080x2400.png"), await page.screenshot());
      // The phone turns: the page re-fits at once.
      await page.setViewport({ ...v, width: v.height, height: v.width });
      await sleep(800);
      const turned = await dumpNow(page, "fit-turned.json");
      check(turned.screen[0] === 2400 && turned.screen[1] === 1080, `turned: the screen follows (${turned.screen})`);
      await fittedChecks(page, turned, "turned phone");
      fs.writeFileSync(path.join(opts.out, "phone-turned.png"), await page.screenshot());
    }
    if (label === "4:3 tablet") fs.writeFileSync(path.join(opts.out, "tablet-1536x2048.png"), await page.screenshot());
    check(errors.length === 0, `${label}: no page error${errors.length ? ": " + errors[0] : ""}`);
    await page.close();
  }
}

try {
  const cases = { scriptedGame, scriptedScreenshots, realTouches, screenFitting, frameCost };
  for (const [name, run] of Object.entries(cases)) {
    if (opts.only && !opts.only.split(",").includes(name)) continue;
    await run();
  }
} catch (e) {
  failures.push(String(e.stack || e));
  console.log("  FAIL " + (e.stack || e));
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.log(`browser tests: ${failures.length} failed`);
  process.exit(1);
}
console.log("browser tests: all passed");
