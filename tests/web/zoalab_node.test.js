// zoalab built for WebAssembly and run by node against the native zoalab: byte-identical output (CSV,
// state dumps and messages) on every sample and on the bench worlds.
// node --no-experimental-fetch tests/web/zoalab_node.test.js NATIVE_BUILD WEB_CMAKE_BUILD
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.resolve(__dirname, '../..');
const native = path.resolve(process.argv[2] || 'build', 'tools/zoalab/zoalab');
const wasm = path.resolve(process.argv[3] || 'build-webcmake', 'tools/zoalab/zoalab.js');

// Every world in one folder, as zoalab reads them from the current directory.
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zoatrix-zoalab-'));
const worlds = [];
for (const from of [path.join(root, 'samples'), path.join(root, 'bench/worlds')]) {
  for (const name of fs.readdirSync(from)) {
    if (!/\.(ZOA|SPC)$/i.test(name)) continue;
    fs.copyFileSync(path.join(from, name), path.join(dir, name));
    if (/\.ZOA$/i.test(name)) worlds.push(name.replace(/\.ZOA$/i, ''));
  }
}
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

function run(command, args) {
  const r = spawnSync(command, args, { cwd: dir, maxBuffer: 1 << 28 });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr.toString() };
}

for (const world of worlds.sort()) for (const engine of ['fast', 'plain']) {
  test(`zoalab ${world} --engine ${engine}: the same bytes in node as native`, () => {
    const args = [world, '--engine', engine, '--ticks', '400', '--seed', '7', '--every', '10', '--dump-at', '0,150,400'];
    const want = run(native, args);
    const got = run(process.execPath, ['--no-experimental-fetch', wasm, ...args]);
    assert.ok(want.stdout.length > 1000, 'the native zoalab wrote next to nothing');
    assert.strictEqual(got.status, want.status, got.stderr);
    assert.strictEqual(got.stderr, want.stderr);
    assert.ok(got.stdout.equals(want.stdout), `${world}: the output differs`);
  });
}
