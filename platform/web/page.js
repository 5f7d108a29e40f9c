// zoatrix's page: the canvas, pointer, keys, sound, files and links around the program (zoatrix.js).
//
// The address may say:  ?script=URL  run that input script on the virtual clock, as zoatrix --headless
// --script does (shots are written into the program's folder);  ?turbo  runs as fast as the machine allows;
// ?name=NAME  loads NAME.ZOA at the start;  #share=...  a shared simulation (see share.js's format).
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const scriptUrl = params.get('script');
  const virtualClock = scriptUrl !== null;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const statusLine = document.getElementById('status');
  const workDir = virtualClock ? '/run' : '/save';  // saves persist in IndexedDB; a script's run does not
  let started = false;
  let ended = false;

  function say(text) { statusLine.textContent = text; }
  const programSaid = [];  // the program's lines on standard error, the latest shown in the bar

  // ---- the picture ---------------------------------------------------------------------------------------
  function fit() {
    const stage = document.getElementById('stage');
    const w = stage.clientWidth;
    const h = stage.clientHeight;
    // 4:3, as a monitor showed the 640 x 350 screen; the largest size that fits.
    let width = Math.min(w, Math.floor(h * 4 / 3));
    let height = Math.floor(width * 3 / 4);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  let firstPicture = 0;
  function present(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    if (!firstPicture) {
      for (let i = 0; i < rgba.length; i += 4) {
        if (rgba[i] | rgba[i + 1] | rgba[i + 2]) {
          firstPicture = performance.now();
          window.zoaFirstPicture = firstPicture;
          break;
        }
      }
    }
  }

  // ---- sleeping: the program's waits end in a timer, or early when input comes --------------------------
  const channel = new MessageChannel();
  let wake = null;
  let timer = 0;
  function fire() {
    clearTimeout(timer);
    timer = 0;
    const w = wake;
    wake = null;
    if (!w) return;
    try {
      w();
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;  // the program ended itself (onExit has been told)
      return;
    }
    // The program went on until its next wait, or returned from main: then nothing waits any more.
    if (!Asyncify.currData && !ended) onEnd(typeof EXITSTATUS === 'number' ? EXITSTATUS : 0);
  }
  channel.port1.onmessage = fire;
  function sleep(ms, wakeUp) {
    wake = wakeUp;
    if (ms <= 0) channel.port2.postMessage(0);  // just the pending events: no timer's 4 ms clamp
    else timer = setTimeout(fire, ms);
  }
  function nudge() {
    if (wake && timer) {
      clearTimeout(timer);
      timer = 0;
      channel.port2.postMessage(0);
    }
  }

  // A short ASCII string for the program, in a buffer of its own. (The program's exports are called
  // directly: ccall takes the pending wait of the program for a wait of its own call.)
  let scratch = 0;
  function cString(text) {
    if (!scratch) scratch = Module._malloc(256);
    const n = Math.min(text.length, 255);
    for (let i = 0; i < n; i++) HEAPU8[scratch + i] = text.charCodeAt(i) & 0x7F;
    HEAPU8[scratch + n] = 0;
    return scratch;
  }

  // ---- input ---------------------------------------------------------------------------------------------
  function pointer(e) {
    if (!started || virtualClock || !e.isPrimary) return;
    const r = canvas.getBoundingClientRect();
    const x = Math.max(0, Math.min(canvas.width - 1, Math.floor((e.clientX - r.left) * canvas.width / r.width)));
    const y = Math.max(0, Math.min(canvas.height - 1, Math.floor((e.clientY - r.top) * canvas.height / r.height)));
    let buttons;
    if (e.pointerType === 'mouse') buttons = e.buttons & 3;
    else buttons = (e.type === 'pointerup' || e.type === 'pointercancel') ? 0 : 1;  // a touch is the left button
    Module._zoaWebPointer(x, y, buttons);
    nudge();
  }
  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus();
    startSound();
    if (e.pointerType !== 'mouse' || e.button <= 2) canvas.setPointerCapture(e.pointerId);
    e.preventDefault();
    pointer(e);
  });
  for (const type of ['pointermove', 'pointerup', 'pointercancel']) canvas.addEventListener(type, pointer);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  const keyNames = {
    Enter: 'Enter', Escape: 'Esc', Backspace: 'Backspace', Tab: 'Tab', Delete: 'Delete', Insert: 'Insert',
    Home: 'Home', End: 'End', ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
    PageUp: 'PgUp', PageDown: 'PgDn', ' ': 'Space',
  };
  for (let i = 1; i <= 10; i++) keyNames['F' + i] = 'F' + i;
  function keyDown(e) {
    if (e.key === 'F11') {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    startSound();
    if (!started || virtualClock || e.ctrlKey || e.altKey || e.metaKey) return;
    let name = keyNames[e.key];
    if (name === undefined && e.key.length === 1 && e.key >= ' ' && e.key <= '~') name = e.key;
    if (name === undefined) return;
    if (Module._zoaWebKey(cString(name))) {
      e.preventDefault();  // the program's keys do not scroll the page or move the focus
      nudge();
    }
  }
  canvas.addEventListener('keydown', keyDown);
  window.addEventListener('keydown', (e) => { if (e.target !== canvas && e.key === 'F11') keyDown(e); });
  window.addEventListener('blur', () => { if (started && !virtualClock) Module._zoaWebPointer(-1, -1, 0); });

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.getElementById('stage').requestFullscreen().catch(() => {});
    canvas.focus();
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  // ---- sound: the program's mix, pulled by an audio node once the user has made a gesture ----------------
  let audio = null;
  // What has sounded: frames played, the loudest sample, the tunes loaded (for the tests).
  window.zoaSound = { frames: 0, peak: 0, tunes: [] };
  let wantedTunes = [];
  function startSound() {
    if (audio || virtualClock || !started) return;
    try {
      audio = new AudioContext({ sampleRate: 44100 });
    } catch (e) {
      return;
    }
    const frames = 2048;
    const node = audio.createScriptProcessor(frames, 0, 1);
    const buffer = Module._malloc(frames * 2);
    node.onaudioprocess = (e) => {
      const out = e.outputBuffer.getChannelData(0);
      if (ended) { out.fill(0); return; }
      Module._zoaWebAudioRead(buffer, out.length);
      const samples = HEAP16.subarray(buffer >> 1, (buffer >> 1) + out.length);
      let peak = 0;
      for (let i = 0; i < out.length; i++) {
        out[i] = samples[i] / 32768;
        peak = Math.max(peak, Math.abs(samples[i]));
      }
      window.zoaSound.frames += out.length;
      window.zoaSound.peak = Math.max(window.zoaSound.peak, peak);
      window.zoaSound.last = peak;
    };
    node.connect(audio.destination);
    audio.resume();
    loadTunes();
  }
  function loadTunes() {
    if (!audio) return;
    for (const name of wantedTunes.splice(0)) {
      fetch('tunes/' + name + '.ogg')
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status))))
        .then((bytes) => audio.decodeAudioData(bytes))
        .then((decoded) => {
          const pcm = decoded.getChannelData(0);
          const at = Module._zoaWebTuneBuffer(cString(name), pcm.length);
          if (!at) return;
          const dest = HEAP16.subarray(at >> 1, (at >> 1) + pcm.length);
          for (let i = 0; i < pcm.length; i++) dest[i] = Math.max(-32768, Math.min(32767, Math.round(pcm[i] * 32768)));
          window.zoaSound.tunes.push(name);
        })
        .catch((e) => say('tune ' + name + ' could not be loaded: ' + e));
    }
  }
  function wantTunes(names) {
    wantedTunes = wantedTunes.concat(names.split(','));
    loadTunes();
  }

  // ---- files ---------------------------------------------------------------------------------------------
  let syncing = false;
  function persist() {
    if (virtualClock || syncing || !started) return Promise.resolve();
    syncing = true;
    return new Promise((resolve) => FS.syncfs(false, () => { syncing = false; resolve(); }));
  }
  setInterval(() => { persist().then(listFiles); }, 1000);
  window.addEventListener('pagehide', () => persist());
  window.zoaPersist = persist;

  // The simulations of the working folder (newest first), then the samples.
  function simulations() {
    const out = [];
    for (const dir of [workDir, '/zoatrix/samples']) {
      let names = [];
      try { names = FS.readdir(dir); } catch (e) { continue; }
      const found = names.filter((n) => /\.zoa$/i.test(n))
        .map((n) => ({ dir, name: n, time: FS.stat(dir + '/' + n).mtime.getTime() }))
        .sort((a, b) => (dir === workDir ? b.time - a.time : (a.name < b.name ? -1 : 1)));
      out.push(...found);
    }
    return out;
  }
  const select = document.getElementById('files');
  function listFiles() {
    if (!started) return;
    const list = simulations();
    const keys = list.map((s) => s.dir + '/' + s.name).join('|');
    if (select.dataset.keys === keys) return;
    const chosen = select.value;
    select.dataset.keys = keys;
    select.textContent = '';
    for (const s of list) {
      const option = document.createElement('option');
      option.value = s.dir + '/' + s.name;
      option.textContent = s.name.replace(/\.zoa$/i, '') + (s.dir === workDir ? '' : ' (sample)');
      select.appendChild(option);
    }
    if (list.some((s) => s.dir + '/' + s.name === chosen)) {
      select.value = chosen;
    } else {
      // At first: the simulation of the address, else the newest saved one, else DEMO.
      const wanted = (params.get('name') || '').toUpperCase() + '.ZOA';
      const pick = list.find((s) => s.name.toUpperCase() === wanted) || list.find((s) => s.dir === workDir) ||
        list.find((s) => s.name.toUpperCase() === 'DEMO.ZOA');
      if (pick) select.value = pick.dir + '/' + pick.name;
    }
  }
  window.zoaListFiles = () => { listFiles(); return simulations().map((s) => s.name); };

  // A simulation file and the species files it names (a species file in the working folder first).
  function simulationBundle(path) {
    const files = [{ name: path.split('/').pop().toUpperCase(), data: FS.readFile(path) }];
    const text = new TextDecoder('latin1').decode(files[0].data);
    const lines = text.split(/\r?\n/);
    for (let i = 1; i < lines.length && i <= 12; i++) {
      if (lines[i][0] !== 'Y') continue;
      const species = lines[i].slice(1).trim().toUpperCase() + '.SPC';
      for (const dir of [workDir, '/zoatrix/samples']) {
        const name = FS.readdir(dir).find((n) => n.toUpperCase() === species);
        if (name) {
          files.push({ name: species, data: FS.readFile(dir + '/' + name) });
          break;
        }
      }
    }
    return files;
  }
  window.zoaBundle = simulationBundle;

  document.getElementById('download').addEventListener('click', () => {
    canvas.focus();
    if (!select.value) return;
    for (const f of simulationBundle(select.value)) {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([f.data], { type: 'application/octet-stream' }));
      a.download = f.name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }
  });

  document.getElementById('upload').addEventListener('change', async (e) => {
    const taken = [];
    for (const file of e.target.files) {
      const name = file.name.toUpperCase();
      if (!/^[A-Z0-9_$~!#%&'()@^`{}-]{1,8}\.(ZOA|SPC)$/.test(name)) {
        say(file.name + ': not a simulation (.ZOA) or species (.SPC) file with a short name');
        continue;
      }
      // A file of the same name, whatever its case, is replaced.
      for (const old of FS.readdir(workDir)) if (old.toUpperCase() === name) FS.unlink(workDir + '/' + old);
      FS.writeFile(workDir + '/' + name, new Uint8Array(await file.arrayBuffer()));
      taken.push(name);
    }
    e.target.value = '';
    if (taken.length) say('uploaded ' + taken.join(', '));
    await persist();
    listFiles();
    canvas.focus();
  });

  document.getElementById('share').addEventListener('click', async () => {
    canvas.focus();
    if (!select.value) return;
    const link = await window.zoaShare.make(simulationBundle(select.value));
    window.zoaLastShare = link;
    try {
      await navigator.clipboard.writeText(link);
      say('link copied (' + link.length + ' characters)');
    } catch (e) {
      window.prompt('The link to this simulation:', link);
    }
  });

  // ---- the end -------------------------------------------------------------------------------------------
  document.getElementById('again').addEventListener('click', () => {
    location.href = location.pathname + location.search.replace(/[?&]script=[^&]*/, '');
  });
  function onEnd(status) {
    if (ended) return;
    ended = true;
    window.zoaExitStatus = status;
    persist();
    if (audio) audio.suspend();
    if (!virtualClock) document.getElementById('ended').hidden = false;
  }

  // ---- the program ---------------------------------------------------------------------------------------
  const args = [];
  if (params.has('turbo')) args.push('--turbo');
  window.Module = {
    canvas,
    arguments: [],
    zoaPage: { present, sleep, wantTunes },
    print: (text) => console.log(text),
    // What the program says on standard error (a file it was given cannot be read) shows in the bar.
    printErr: (text) => {
      console.log(text);
      programSaid.push(text);
      say(programSaid.slice(-3).join(' / '));
    },
    preRun: [() => {
      ENV.ZOATRIX_DATA = '/zoatrix';
      FS.mkdir(workDir);
      if (!virtualClock) {
        FS.mount(IDBFS, {}, workDir);
        addRunDependency('zoa-saves');
        FS.syncfs(true, (err) => {
          if (err) say('saved files could not be read: ' + err);
          removeRunDependency('zoa-saves');
        });
      } else {
        addRunDependency('zoa-script');
        fetch(scriptUrl).then((r) => (r.ok ? r.text() : Promise.reject(new Error(r.status + ''))))
          .then((text) => {
            FS.writeFile('/script.txt', text);
            args.push('--headless', '--script', '/script.txt');
            removeRunDependency('zoa-script');
          })
          .catch((e) => { say('the script could not be read: ' + e); });
      }
    }],
    onRuntimeInitialized: () => {
      FS.chdir(workDir);
      const start = () => {
        started = true;
        window.zoaStarted = true;
        listFiles();
        canvas.focus();
        if (params.get('name') && !location.hash.startsWith('#share=')) args.push(params.get('name'));
        try {
          Module.callMain(args);
        } catch (e) {
          if (!(e && e.name === 'ExitStatus')) throw e;
        }
      };
      if (location.hash.startsWith('#share=')) window.zoaShare.open(location.hash.slice(7), '/zoatrix/samples', args).then(start);
      else start();
    },
    onExit: onEnd,
  };
})();
