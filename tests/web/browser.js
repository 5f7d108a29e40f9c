// Debian's Chromium under Playwright, as the page's tests drive it, and the page's server on localhost.
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// A fresh profile each time: no saved files, no cache from an earlier run.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zoatrix-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ZOA_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1024, height: 800 },
    hasTouch: true,  // taps as a tablet gives them, beside the mouse
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--autoplay-policy=no-user-gesture-required'],
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Starts tools/web-serve.js on a free port of localhost; resolves to { url, stop }.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, '../../tools/web-serve.js'), folder, '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/localhost:(\d+)\//.exec(chunk.toString());
      if (m) resolve({ url: `http://localhost:${m[1]}/`, stop: () => server.kill() });
    });
  });
}

module.exports = { launch, serve };
