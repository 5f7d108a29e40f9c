// The web page in Debian's Chromium: node tests/web/page.test.js WEB_OUT NATIVE_BUILD
// The page must load without console errors, show the introduction, give the same shots as the headless
// host for the same script, take real pointer and key input, keep saves across a reload, and round-trip
// simulations through download/upload and through a share link.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { launch, serve } = require('./browser');
const { decodePng } = require('./png');

const webOut = path.resolve(process.argv[2] || 'build-web');
const nativeBuild = path.resolve(process.argv[3] || 'build');
const kBlue = [0, 0, 0xAA];
let server;
let browser;

test.before(async () => {
  server = await serve(webOut);
  browser = await launch();
});
test.after(async () => {
  await browser.close();
  server.stop();
});

// A page of its own, with its console errors and uncaught exceptions collected.
async function openPage(query) {
  const page = await browser.context.newPage();
  page.errors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(server.url + (query || ''));
  return page;
}

function canvasPixel(page, x, y) {
  return page.evaluate(([x, y]) => {
    const c = document.getElementById('screen');
    return Array.from(c.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3));
  }, [x, y]);
}

async function waitForPixel(page, x, y, rgb, timeout = 30000) {
  await page.waitForFunction(([x, y, rgb]) => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(x, y, 1, 1).data;
    return d[0] === rgb[0] && d[1] === rgb[1] && d[2] === rgb[2];
  }, [x, y, rgb], { timeout, polling: 50 });
}

// A real click of the mouse at a point of the program's screen, held as a person holds it.
async function clickScreen(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 350);
  await page.waitForTimeout(250);  // the program sees the pointer arrive (a menu lights its item) first
  await page.mouse.down();
  await page.waitForTimeout(250);  // held as the SDL host's scripts hold it: a busy program still sees it
  await page.mouse.up();
}

// Drops a menu with a real click on its title; probe: a point of the menu's white box. After a run stops
// the program may be busy for a moment (a mascot walks) and take the click for itself: a person would
// click again, and so does this.
async function openMenu(page, titleX, probeX, probeY) {
  for (let attempt = 0; ; attempt++) {
    await clickScreen(page, titleX, 5);
    try {
      await waitForPixel(page, probeX, probeY, [0xFF, 0xFF, 0xFF], 3000);
      return;
    } catch (e) {
      if (attempt === 4) {
        await page.screenshot({ path: path.join(os.tmpdir(), 'zoatrix-menu-failed.png') });
        throw e;
      }
    }
  }
}

// Chooses an item of the open menu whose white box holds (probeX, probeY): clicked again while the menu is
// still there (a click the busy program did not see), until it closes.
async function chooseItem(page, x, y, probeX, probeY) {
  for (let attempt = 0; ; attempt++) {
    await clickScreen(page, x, y);
    try {
      await page.waitForFunction(([px, py]) => {
        const d = document.getElementById('screen').getContext('2d').getImageData(px, py, 1, 1).data;
        return !(d[0] === 255 && d[1] === 255 && d[2] === 255);
      }, [probeX, probeY], { polling: 50, timeout: 3000 });
      return;
    } catch (e) {
      if (attempt === 4) throw e;
    }
  }
}

async function key(page, name) {
  await page.keyboard.press(name);
}

// A page started with DEMO runs it at once: Escape stops the run (no more ticks).
async function stopRun(page) {
  await page.waitForFunction(() => window.zoaStarted && Module._zoaWebTicks() > 5, null,
    { polling: 50, timeout: 60000 });
  await page.waitForFunction(async () => {
    const f = Module._zoaWebTicks();
    await new Promise((r) => setTimeout(r, 100));
    return Module._zoaWebTicks() > f;  // running
  }, null, { polling: 50 });
  await key(page, 'Escape');
  await page.waitForFunction(async () => {
    const f = Module._zoaWebTicks();
    await new Promise((r) => setTimeout(r, 300));
    return Module._zoaWebTicks() === f;
  }, null, { polling: 50 });
}

test('the page loads without console errors and shows the introduction', async () => {
  const page = await openPage('');
  await waitForPixel(page, 90, 100, kBlue);  // the introduction's question
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  assert.strictEqual(focused, 'screen');
  const cursor = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).cursor);
  assert.strictEqual(cursor, 'none');
  // 4:3 at the largest size that fits under the bar.
  const box = await page.locator('#screen').boundingBox();
  assert.ok(Math.abs(box.width * 3 - box.height * 4) <= 4, `canvas ${box.width} x ${box.height}`);
  // YES (a real click, the page's first gesture): the introduction's first page, and sound starts: the
  // recorded tunes load and the introduction's music plays.
  assert.strictEqual(await page.evaluate(() => window.zoaSound.frames), 0);
  const box2 = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box2.x + 225.5 * box2.width / 640, box2.y + 214.5 * box2.height / 350);  // a tap
  await page.waitForFunction(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(289, 284, 1, 1).data;
    return d[0] === 0xAA && d[1] === 0xAA && d[2] === 0xAA;  // the grey CONTINUE button
  }, null, { polling: 50 });
  await page.waitForFunction(() => window.zoaSound.tunes.length === 5 && window.zoaSound.peak > 1000, null,
    { polling: 100 });
  // Fullscreen: the stage fills the screen, the canvas the largest 4:3 in it.
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage');
  await page.waitForFunction(() => {
    const c = document.getElementById('screen').getBoundingClientRect();
    return Math.abs(c.width - Math.min(innerWidth, innerHeight * 4 / 3)) <= 1 && Math.abs(c.width * 3 - c.height * 4) <= 4;
  });
  await page.evaluate(() => document.exitFullscreen());
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

// Runs a script in the page on the virtual clock and natively with zoatrix --headless (in a folder holding
// the given files) and compares every shot, pixel for pixel. Returns the exit status.
async function compareWithHeadless(scriptName, args, query, files) {
  const script = path.join(__dirname, scriptName);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zoatrix-shots-'));
  for (const [name, bytes] of Object.entries(files || {})) fs.writeFileSync(path.join(dir, name), bytes);
  const native = spawnSync(path.join(nativeBuild, 'shell/zoatrix'), ['--headless', '--script', script, ...args],
    { cwd: dir, encoding: 'utf8' });
  const page = await browser.context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.route('**/' + scriptName, (route) => route.fulfill({ path: script, contentType: 'text/plain' }));
  await page.goto(server.url + '?script=' + scriptName + query);
  await page.waitForFunction(() => window.zoaExitStatus !== undefined, null, { timeout: 120000, polling: 100 });
  assert.strictEqual(await page.evaluate(() => window.zoaExitStatus), native.status);
  const shots = await page.evaluate(() => {
    const out = {};
    for (const name of FS.readdir('/run')) {
      if (name.endsWith('.png')) {
        let s = '';
        for (const b of FS.readFile('/run/' + name)) s += String.fromCharCode(b);
        out[name] = btoa(s);
      }
    }
    return out;
  });
  const names = fs.readdirSync(dir).filter((n) => n.endsWith('.png')).sort();
  assert.ok(names.length > 0);
  assert.deepStrictEqual(Object.keys(shots).sort(), names);
  for (const name of names) {
    const want = decodePng(fs.readFileSync(path.join(dir, name)));
    const got = decodePng(Buffer.from(shots[name], 'base64'));
    assert.strictEqual(got.width, want.width);
    assert.ok(got.rgb.equals(want.rgb), `${name} differs from the headless host's`);
  }
  assert.deepStrictEqual(page.errors, []);
  fs.rmSync(dir, { recursive: true, force: true });
  await page.close();
  return native.status;
}

test('a script on the virtual clock gives the same shots as the headless host', async () => {
  assert.strictEqual(await compareWithHeadless('shots.script', ['DEMO'], '&name=DEMO'), 0);
});

test('real input reaches the program: keys, a menu, a run at about 70 ticks a second', async () => {
  const page = await openPage('?name=DEMO');
  await stopRun(page);
  assert.notDeepStrictEqual(await canvasPixel(page, 290, 45), [0xFF, 0xFF, 0xFF]);
  await openMenu(page, 230, 290, 45);  // the Run menu
  const flips = await page.evaluate(() => Module._zoaWebTicks());
  // Begin. A click that came while the program was busy (a mascot walks) is clicked again, as long as the
  // menu is still there.
  for (let attempt = 0; ; attempt++) {
    await clickScreen(page, 230, 18);
    try {
      await page.waitForFunction((f) => Module._zoaWebTicks() > f + 10, flips, { polling: 50, timeout: 4000 });
      break;
    } catch (e) {
      const menu = await canvasPixel(page, 290, 45);
      if (attempt === 4 || menu.join() !== '255,255,255') {
        await page.screenshot({ path: path.join(os.tmpdir(), 'zoatrix-begin-failed.png') });
        throw e;
      }
    }
  }
  const rate = await page.evaluate(async () => {
    const f0 = Module._zoaWebTicks();
    const t0 = performance.now();
    await new Promise((r) => setTimeout(r, 2000));
    return (Module._zoaWebTicks() - f0) * 1000 / (performance.now() - t0);
  });
  // Paced by the 70 Hz retrace: never faster; a busy machine may make it slower.
  assert.ok(rate <= 72 && rate >= 15, `${rate.toFixed(1)} ticks a second`);
  console.log(`# run in the page: ${rate.toFixed(1)} ticks a second`);
  // Quit: Escape stops the run, Escape asks, y ends the program, and the page offers to start again.
  await stopRun(page);
  const before = await page.evaluate(() => document.getElementById('screen').toDataURL());
  await key(page, 'Escape');
  await page.waitForFunction((b) => document.getElementById('screen').toDataURL() !== b, before, { polling: 100 });
  await key(page, 'y');
  await page.waitForSelector('#ended:not([hidden])');
  await page.click('#again');
  await page.waitForFunction(() => window.zoaStarted && Module._zoaWebTicks() > 5, null, { polling: 100 });
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('a saved simulation stays across a reload; download and upload round-trip it', async () => {
  const page = await openPage('?name=DEMO');
  await stopRun(page);
  // File/Save As, a new name typed, SAVE.
  await openMenu(page, 30, 90, 25);  // (a point the Save dialog does not cover)
  await chooseItem(page, 30, 33, 90, 25);
  await page.waitForTimeout(400);
  await clickScreen(page, 150, 110);
  await page.waitForTimeout(200);
  await page.keyboard.type('WEBSAVE');
  await key(page, 'Enter');
  await page.waitForTimeout(200);
  await clickScreen(page, 110, 255);
  await page.waitForFunction(() => FS.readdir('/save').includes('WEBSAVE.ZOA'), null, { polling: 100 })
    .catch(async (e) => {
      await page.screenshot({ path: path.join(os.tmpdir(), 'zoatrix-save-failed.png') });
      throw e;
    });
  await page.evaluate(() => window.zoaPersist());
  await page.reload();
  await page.waitForFunction(() => window.zoaListFiles && window.zoaListFiles().includes('WEBSAVE.ZOA'),
    null, { polling: 100 });
  const saved = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/save/WEBSAVE.ZOA'))));

  // Download: the simulation and the species files it names.
  await page.selectOption('#files', '/save/WEBSAVE.ZOA');
  const downloads = [];
  page.on('download', (d) => downloads.push(d));
  await page.click('#download');
  await page.waitForFunction(() => true);
  const deadline = Date.now() + 20000;
  while (downloads.length < 3 && Date.now() < deadline) await page.waitForTimeout(100);
  const names = downloads.map((d) => d.suggestedFilename()).sort();
  assert.deepStrictEqual(names, ['HUNTERS.SPC', 'NIBBLERS.SPC', 'WEBSAVE.ZOA']);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zoatrix-download-'));
  const zoa = downloads.find((d) => d.suggestedFilename() === 'WEBSAVE.ZOA');
  await zoa.saveAs(path.join(dir, 'round.zoa'));
  assert.ok(fs.readFileSync(path.join(dir, 'round.zoa')).equals(saved));

  // Upload under another name: the same bytes in the working folder, listed.
  await page.setInputFiles('#upload', path.join(dir, 'round.zoa'));
  await page.waitForFunction(() => FS.readdir('/save').includes('ROUND.ZOA'), null, { polling: 100 });
  const uploaded = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/save/ROUND.ZOA'))));
  assert.ok(uploaded.equals(saved));
  assert.deepStrictEqual(page.errors, []);
  fs.rmSync(dir, { recursive: true, force: true });
  await page.close();
});

test('a share link opens the simulation; a damaged one gets the program\'s file message', async () => {
  const page = await openPage('');
  await waitForPixel(page, 90, 100, kBlue);
  // A copy of DEMO under a name of its own, shared from the page's list.
  await page.evaluate(() => FS.writeFile('/save/SHARING.ZOA', FS.readFile('/zoatrix/samples/DEMO.ZOA')));
  await page.evaluate(() => window.zoaListFiles());
  await page.selectOption('#files', '/save/SHARING.ZOA');
  await page.click('#share');
  await page.waitForFunction(() => window.zoaLastShare, null, { polling: 100 });
  const link = await page.evaluate(() => window.zoaLastShare);
  assert.match(link, /#share=[A-Za-z0-9_-]+$/);
  const shared = Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/save/SHARING.ZOA'))));
  await page.evaluate(() => { FS.unlink('/save/SHARING.ZOA'); return window.zoaPersist(); });
  await page.close();

  const opened = await openPage(link.slice(link.indexOf('#')));
  // The program loads it at the start and runs it at once.
  await opened.waitForFunction(() => window.zoaStarted && Module._zoaWebTicks() > 10, null, { polling: 100 });
  const got = Buffer.from(await opened.evaluate(() => Array.from(FS.readFile('/zoatrix/samples/SHARING.ZOA'))));
  assert.ok(got.equals(shared));
  assert.deepStrictEqual(opened.errors, []);
  await opened.close();

  // "AAAA" decodes to three zero bytes, no compressed block: the program refuses them as it refuses a
  // damaged SHARED.ZOA of those bytes on the headless host.
  await compareWithHeadless('message.script', ['SHARED'], '#share=AAAA', { 'SHARED.ZOA': Buffer.alloc(3) });
  const damaged = await openPage('#share=AAAA');
  await damaged.waitForFunction(() => /BAD FILE FORMAT/.test(document.getElementById('status').textContent),
    null, { polling: 100 });
  await damaged.close();
});
