// The web build in a real browser, as a phone: Debian's chromium headless (software WebGL),
// driven by puppeteer-core with a phone's screen (390x844 points at 3 pixels a point) and touch.
// One page plays through in order, as a player would: the title, a first tap (sound on), an
// upgrade bought, a reload that keeps the gold and the upgrade, a tap to drive, a drag that
// steers, the back gesture and the page going hidden pausing the run, and a crash that brings
// the continue offer. Screenshots go to build/web-test/.
//
// Run with scripts/web-test (it builds the web build first).
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";
import {serveFolder} from "./serve.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.DASHPILE_WEB_DIR || path.join(root, "build/web");
const shots = path.join(root, "build/web-test");
const phone = {
  viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
      "Chrome/120.0 Mobile Safari/537.36",
};
// The game's options, as the page passes them on: its trace, read back from the page's files,
// and a car with one life, so that the first hit (wherever the frame rate of software drawing
// puts it) ends the drive.
const gameArgs = ["--trace", "/tmp/trace.jsonl", "--trace-every", "3", "--seed", "7",
                  "--set", "vehicleController.life=1"];
const gameUrl = (base) => `${base}/index.html?` + gameArgs.map((a) => `arg=${encodeURIComponent(a)}`).join("&");

let server, browser, page, base;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The last trace line the game wrote, or null before the first.
async function gameState() {
  return page.evaluate(() => {
    try {
      const lines = Module.FS.readFile("/tmp/trace.jsonl", {encoding: "utf8"}).trim().split("\n");
      return JSON.parse(lines[lines.length - 1]);
    } catch (e) {
      return null;
    }
  });
}

// Waits until `ready(state)` holds; fails naming what it waited for and the last state seen.
async function waitFor(what, ready, seconds = 30) {
  let s = null;
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(150)) {
    s = await gameState();
    if (s && ready(s)) return s;
  }
  assert.fail(`waited ${seconds} s for ${what}; last panel ${s?.ui?.panel}, car ${JSON.stringify(s?.car)}`);
}

// Trace positions are screen pixels from the bottom left; touches are CSS points from the top.
function toPoints(x, y) {
  const {width, height, deviceScaleFactor} = phone.viewport;
  return [x / deviceScaleFactor, height - y / deviceScaleFactor].map((v, i) =>
      Math.min(Math.max(v, 1), (i ? height : width) - 1));
}

function button(state, name) {
  const b = state.ui.buttons.find((b) => b.name === name);
  assert.ok(b, `no button ${name} on ${state.ui.panel}`);
  return toPoints(b.x, b.y);
}

async function shot(name) {
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, name)});
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, "dashpile.wasm")), `no web build in ${site}`);
  server = await serveFolder(site);
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // As on a phone, a page's sound waits for a touch.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=user-gesture-required"],
  });
  page = await browser.newPage();
  page.on("pageerror", (e) => console.log(`page error: ${e.message}`));
  await page.emulate(phone);
});

after(async () => {
  await browser?.close();
  server?.close();
});

test("the page loads full screen in portrait and shows the title", async () => {
  await page.goto(gameUrl(base), {waitUntil: "load"});
  const s = await waitFor("the title panel", (s) => s.ui.panel === "mainUI", 60);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(canvas, [1170, 2532]);  // the whole screen at its pixel ratio
  assert.equal(s.shop.gold, 200);
  await shot("title.png");
  const manifest = await (await fetch(`${base}/manifest.webmanifest`)).json();
  assert.equal(manifest.orientation, "portrait");
  assert.equal(manifest.display, "fullscreen");
});

test("a touch turns the sound on and buys an upgrade with gold the store keeps", async () => {
  let s = await gameState();
  await page.touchscreen.tap(...button(s, "Up0"));
  s = await waitFor("the upgrade bought", (s) => s.shop.gold === 100 && s.upgrades[0].level === 2);
  assert.equal(await page.evaluate(() => AL.currentCtx.audioCtx.state), "running");
  assert.equal(s.ui.panel, "mainUI");
});

test("a reload keeps the gold and the upgrade", async () => {
  await page.waitForFunction(() => Module.dashpileSavesSettled() && Module.dashpileSavesSynced > 0);
  await page.reload({waitUntil: "load"});
  const s = await waitFor("the title after the reload", (s) => s.ui.panel === "mainUI", 60);
  assert.equal(s.shop.gold, 100);
  assert.equal(s.upgrades[0].level, 2);
});

test("a tap starts the run, a drag steers, back and hiding pause, a crash brings the continue offer", async () => {
  await page.touchscreen.tap(195, 470);  // the road between the buttons
  let s = await waitFor("the run", (s) => s.ui.panel === "inGameUI");
  await page.touchscreen.touchStart(195, 600);  // held down: the car drives
  s = await waitFor("the car to drive", (s) => s.car.zVel > 3, 15);
  const x0 = s.car.x;
  await page.touchscreen.touchMove(300, 600);
  s = await waitFor("the car to swing right", (s) => s.car.x > x0 + 1.5, 15);
  await shot("steering.png");
  // The phone's back gesture is the game's back key: it pauses the run, and again resumes it.
  await page.goBack();
  await waitFor("the pause panel", (s) => s.ui.panel === "pauseUI", 15);
  await page.goBack();
  await waitFor("the run again", (s) => s.ui.panel === "inGameUI" && !s.stage.pause &&
                s.stage.pauseEnd && s.car.zVel > 3, 15);
  // The page going hidden (another tab in front) is the game losing the focus: the run
  // pauses and the saves are copied out at once.
  const synced = await page.evaluate(() => Module.dashpileSavesSynced);
  const other = await browser.newPage();
  await other.bringToFront();
  s = await waitFor("the pause panel while hidden", (s) => s.ui.panel === "pauseUI", 15);
  assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
  const hiddenFrame = s.frame;
  await waitFor("frames while hidden", (s) => s.frame > hiddenFrame + 3, 15);  // one a second
  await page.waitForFunction((n) => Module.dashpileSavesSynced > n, {}, synced);
  await page.bringToFront();
  await other.close();
  await page.goBack();
  await waitFor("the run after coming back", (s) => s.ui.panel === "inGameUI", 15);
  await page.touchscreen.touchMove(195, 600);  // straight on, finger down, into the traffic
  s = await waitFor("the continue offer after a crash", (s) => s.ui.panel === "saveMeUI", 90);
  assert.equal(s.car.life, 0);
  await page.touchscreen.touchEnd();
  await shot("continue.png");
});

