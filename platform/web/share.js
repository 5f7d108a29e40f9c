// Share links: a simulation and its species files in the address's fragment, #share=DATA, where DATA is
// the block of platform/web/share_bundle.h, compressed with deflate and written in URL-safe base64.
'use strict';

window.zoaShare = (function () {
  function toBase64Url(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    try {
      const s = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
      const out = new Uint8Array(s.length);
      for (let i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
      return out;
    } catch (e) {
      return new TextEncoder().encode(text);  // not base64: the reader refuses it
    }
  }

  async function pipe(bytes, stream) {
    const out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
    return new Uint8Array(await out.arrayBuffer());
  }

  // files: [{ name, data }], the simulation first. Resolves to the link.
  async function make(files) {
    const parts = [new TextEncoder().encode('ZSH1'), Uint8Array.of(files.length)];
    for (const f of files) {
      const name = new TextEncoder().encode(f.name);
      const size = new Uint8Array(4);
      new DataView(size.buffer).setUint32(0, f.data.length, true);
      parts.push(Uint8Array.of(name.length), name, size, f.data);
    }
    const block = new Uint8Array(await new Blob(parts).arrayBuffer());
    const packed = await pipe(block, new CompressionStream('deflate-raw'));
    return location.origin + location.pathname + '#share=' + toBase64Url(packed);
  }

  // Puts the files of a link into the samples of this visit (the program's reader judges them) and adds
  // the simulation's name to the program's arguments.
  async function open(fragment, folder, args) {
    let block = fromBase64Url(fragment);
    try {
      block = await pipe(block, new DecompressionStream('deflate-raw'));
    } catch (e) {
      // Not a compressed block: handed on as it is, and refused as a damaged file.
    }
    const at = Module._malloc(block.length + 1);
    HEAPU8.set(block, at);
    const folderName = Module._malloc(folder.length + 1);
    for (let i = 0; i < folder.length; i++) HEAPU8[folderName + i] = folder.charCodeAt(i);
    HEAPU8[folderName + folder.length] = 0;
    let name = Module._zoaWebShareInstall(at, block.length, folderName);
    let text = '';
    while (HEAPU8[name]) text += String.fromCharCode(HEAPU8[name++]);
    Module._free(at);
    Module._free(folderName);
    args.push(text);
  }

  return { make, open };
})();
