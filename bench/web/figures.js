// The web page's figures, by hand: node bench/web/figures.js build-web '?name=DEMO' '?name=DEMO&turbo' ...
// Bytes transferred (compressed, as tools/web-serve.js serves them) before the first picture and in all
// (the tunes load after the first gesture), the time to the first picture, the main thread's busy share
// on an idle page (the introduction's question), and the ticks a second of runs given by the addresses.
'use strict';
const path = require('path');
const { launch, serve } = require('../../tests/web/browser.js');
async function taskTime(cdp) { const m = await cdp.send('Performance.getMetrics'); return m.metrics.find(x => x.name === 'TaskDuration').value; }
(async () => {
  const srv = await serve(path.resolve(process.argv[2] || 'build-web'));
  const { context, close } = await launch();
  // 1-2: bytes and time to the first picture
  let page = await context.newPage();
  const reqs = [];
  page.on('requestfinished', async (r) => { const s = await r.sizes(); reqs.push({ url: r.url().replace(srv.url, ''), body: s.responseBodySize, headers: s.responseHeadersSize, t: Date.now() }); });
  const t0 = Date.now();
  await page.goto(srv.url);
  await page.waitForFunction(() => window.zoaFirstPicture, null, { polling: 10 });
  const tFirst = Date.now();
  const first = await page.evaluate(() => window.zoaFirstPicture);
  const before = reqs.filter(r => r.t <= tFirst).reduce((a, r) => a + r.body + r.headers, 0);
  console.log('first picture at', first.toFixed(0), 'ms after navigation start; bytes before it', before);
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + 225 * box.width / 640, box.y + 214 * box.height / 350, { delay: 200 });
  await page.waitForFunction(() => window.zoaSound.tunes.length === 5, null, { timeout: 30000 });
  await page.waitForTimeout(500);
  console.log(reqs.map(r => `${r.url || '/'} ${r.body}+${r.headers}`).join('\n'));
  console.log('all bytes', reqs.reduce((a, r) => a + r.body + r.headers, 0));
  await page.close();
  // 3: idle CPU at the introduction's question
  page = await context.newPage();
  await page.goto(srv.url);
  await page.waitForFunction(() => window.zoaFirstPicture);
  await page.waitForTimeout(2000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const a = await taskTime(cdp); const w0 = Date.now();
  await page.waitForTimeout(10000);
  const b = await taskTime(cdp);
  console.log('idle main-thread busy', ((b - a) / ((Date.now() - w0) / 1000) * 100).toFixed(1), '%');
  await page.close();
  // 4: ticks a second
  for (const q of process.argv.slice(3)) {
    page = await context.newPage();
    await page.goto(srv.url + q);
    await page.waitForFunction(() => window.zoaStarted && Module._zoaWebTicks() > 5, null, { timeout: 60000 });
    await page.waitForTimeout(1000);
    const r = await page.evaluate(async () => { const f0 = Module._zoaWebTicks(); const t0 = performance.now();
      await new Promise((r) => setTimeout(r, 5000)); return (Module._zoaWebTicks() - f0) * 1000 / (performance.now() - t0); });
    console.log(q, 'ticks/s', r.toFixed(1));
    await page.close();
  }
  await close(); srv.stop();
})();
