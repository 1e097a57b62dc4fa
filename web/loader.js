// Starts the game's WebAssembly build on this page: the loading bar, the first tap that unlocks
// sound, options from the address (?args=--script%20/assets/scripts/demo-walk.json), touch kept
// for the game, and the offline cache.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  const args = (params.get("args") || "").split(" ").filter((a) => a.length > 0);
  // Scripted runs (tests, demos) play at once; a player taps first, which unlocks sound.
  const scripted = args.length > 0 && params.get("start") !== "tap";

  // The game owns every touch: no scrolling, pinch zoom, pull-to-refresh or long-press menu.
  const block = (e) => e.preventDefault();
  document.addEventListener("touchmove", block, { passive: false });
  document.addEventListener("gesturestart", block);
  document.addEventListener("contextmenu", block);
  document.addEventListener("dblclick", block);

  function unlockSound() {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== "running") ctx.resume();
  }

  function showError(text) {
    $("errorText").textContent = text;
    $("error").classList.remove("hidden");
  }

  window.Module = {
    canvas: $("canvas"),
    arguments: args,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    setStatus: (text) => {
      // emscripten reports "Downloading data... (loaded/total)".
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) $("progress").style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + "%";
      if (text) $("status").textContent = text.replace(/\s*\(.*\)$/, "");
    },
    monitorRunDependencies: () => {},
    onRuntimeInitialized: () => {
      $("loading").classList.add("hidden");
      window.snapquestReady = true;
      if (!scripted) $("start").classList.remove("hidden");
    },
    onAbort: (what) => showError(String(what)),
    onGameExit: (code) => { window.snapquestExit = code; },
    // A short vibration where the phone has one (locks, the shutter).
    vibrate: (ms) => { if (navigator.vibrate) navigator.vibrate(ms); },
    // A photo from the album: the phone's share sheet where it takes files, else a download.
    shareFile: (name, type, bytes) => {
      const blob = new Blob([bytes], { type });
      const download = () => {
        const a = document.createElement("a");
        a.href = URL.createObjectURL(blob);
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(a.href), 60000);
      };
      const file = typeof File === "function" ? new File([blob], name, { type }) : null;
      if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
        // Closing the sheet is the player's choice; any other refusal still keeps the photo.
        navigator.share({ files: [file], title: "Snapquest" }).catch((e) => { if (e.name !== "AbortError") download(); });
      } else {
        download();
      }
    },
  };
  window.addEventListener("error", (e) => showError(e.message || String(e)));

  // The first tap only starts play (and sound); it is not a touch of the game.
  $("start").addEventListener("pointerdown", (e) => {
    e.preventDefault();
    e.stopPropagation();
    unlockSound();
    $("start").classList.add("hidden");
    $("canvas").focus();
  });
  document.addEventListener("pointerdown", unlockSound);

  if ("serviceWorker" in navigator && location.protocol !== "file:" && !scripted) {
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("offline cache: " + e));
  }
})();
