#!/usr/bin/env node
// Where the browser's frames spend their time: plays the logic-only scripted game in headless
// chromium under the DevTools protocol's sampling profiler and prints, for the frame calls only
// (the state dumps left out, as in the game's own frame cost), the time under each function the
// frame calls directly and the functions that take the most time themselves.
//   node tests/web/profile.mjs --page DIR [--top 40] [--out profile.cpuprofile]
// Function names need a build with them, in a folder of its own:
//   cmake --preset web -B build/web-profile -DSQ_WEB_PROFILING=ON && cmake --build build/web-profile
// (then --page build/web-profile/app); the .cpuprofile file opens in Chrome's DevTools.
import fs from "node:fs";
import { launch } from "./cdp.mjs";
import { servePage } from "./serve.mjs";

const opts = { page: "build/web/app", top: "40", out: "" };
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const { server, base } = await servePage(opts.page);
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await launch({ executablePath: process.env.CHROMIUM || "chromium", args, protocolTimeout: 3600000 });
let profile, costLine;
try {
  const page = await browser.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  await page.send("Profiler.enable");
  await page.send("Profiler.setSamplingInterval", { interval: 100 });
  await page.send("Profiler.start");
  const game = "--headless --no-render --script /assets/scripts/full-game.json --seed 1 " +
               "--fixed-step 0.016666666666666666 --out /out";
  await page.goto(base + "?" + new URLSearchParams({ args: game }));
  await page.waitForFunction("window.snapquestExit !== undefined", { timeout: 1800000, polling: 500 });
  ({ profile } = await page.send("Profiler.stop"));
  costLine = log.find((l) => l.includes("the game's work")) || "no frame cost line";
} finally {
  await browser.close();
  server.close();
}
if (opts.out) fs.writeFileSync(opts.out, JSON.stringify(profile));

const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
const parent = new Map();
for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
const short = (n) => (n.callFrame.functionName || "(anonymous)").replace(/std::__2::/g, "").slice(0, 150);
const frame = /BrowserFrame/, left = /Runner::Output|Runner::~Runner/;
const under = new Map(), self = new Map();
let total = 0;
profile.samples.forEach((id, i) => {
  const stack = [];
  for (let p = id; p !== undefined; p = parent.get(p)) stack.push(short(nodes.get(p)));
  const at = stack.findIndex((s) => frame.test(s));
  if (at < 0 || stack.slice(0, at).some((s) => left.test(s))) return;
  const t = profile.timeDeltas[i + 1] || 0;
  total += t;
  const callee = at === 0 ? "(the frame itself)" : stack[at - 1];
  under.set(callee, (under.get(callee) || 0) + t);
  self.set(stack[0], (self.get(stack[0]) || 0) + t);
});
const show = (title, m) => {
  console.log(title);
  for (const [k, t] of [...m].sort((a, b) => b[1] - a[1]).slice(0, Number(opts.top))) {
    console.log(`${(t / 1000).toFixed(1).padStart(8)} ms ${(100 * t / Math.max(1, total)).toFixed(1).padStart(5)} %  ${k}`);
  }
};
console.log(`${costLine}\nframes: ${(total / 1000).toFixed(1)} ms sampled (profiling slows the page)`);
show("-- under each call of the frame", under);
show("-- own time", self);
