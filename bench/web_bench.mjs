// The web build as a phone's browser sees it: what it downloads (gzip, as a server would send
// it), how long the page takes to its first frame, and the frame rate on the title and while
// driving, in Debian's chromium headless with software WebGL at a phone's 1170x2532 pixels.
// It reports; it asserts nothing. Run with scripts/web-bench (it builds the web build first).
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import {createRequire} from "node:module";
import {fileURLToPath} from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const require = createRequire(path.join(root, "tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const {serveFolder} = await import(path.join(root, "tests/web/serve.mjs"));
const site = process.env.DASHPILE_WEB_DIR || path.join(root, "build/web");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function downloadSizes() {
  const files = ["index.html", "dashpile.js", "dashpile.wasm", "dashpile.data",
                 "manifest.webmanifest", "sw.js", "icon-192.png", "icon-512.png"];
  let raw = 0, gzip = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(site, f));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    gzip += packed;
    console.log(`${f.padEnd(22)} ${String(bytes.length).padStart(9)} B  gzip ${String(packed).padStart(9)} B`);
  }
  console.log(`${"download".padEnd(22)} ${String(raw).padStart(9)} B  gzip ${String(gzip).padStart(9)} B`);
}

async function framesNow(page) {
  return page.evaluate(() => {
    try {
      const lines = Module.FS.readFile("/tmp/trace.jsonl", {encoding: "utf8"}).trim().split("\n");
      return JSON.parse(lines[lines.length - 1]).frame;
    } catch (e) {
      return -1;
    }
  });
}

async function frameRate(page, seconds) {
  const f0 = await framesNow(page), t0 = Date.now();
  await sleep(seconds * 1000);
  return (await framesNow(page) - f0) / ((Date.now() - t0) / 1000);
}

downloadSizes();
const server = await serveFolder(site);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
try {
  const page = await browser.newPage();
  await page.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                 hasTouch: true}});
  const url = `http://127.0.0.1:${server.address().port}/index.html?arg=--trace&arg=/tmp/trace.jsonl`;
  const start = Date.now();
  await page.goto(url, {waitUntil: "domcontentloaded"});
  while (await framesNow(page) < 0) await sleep(10);
  console.log(`first frame            ${Date.now() - start} ms after the page was asked for (first visit)`);
  console.log(`frames a second        ${(await frameRate(page, 8)).toFixed(1)} on the title`);
  await page.touchscreen.tap(195, 470);
  await sleep(1000);
  await page.touchscreen.touchStart(195, 600);
  console.log(`frames a second        ${(await frameRate(page, 6)).toFixed(1)} driving`);
  await page.touchscreen.touchEnd();
  const again = Date.now();
  await page.reload({waitUntil: "domcontentloaded"});
  while (await framesNow(page) < 0) await sleep(10);
  console.log(`first frame            ${Date.now() - again} ms after a reload (files from the cache)`);
} finally {
  await browser.close();
  server.close();
}
