// Sound on the first tap. A phone starts a page's audio only from an event that carries user
// activation: touchend, pointerup, click or keydown, but not touchstart (where the runtime asks),
// and the game takes the click that would follow a touch. So every such event asks the game's
// audio context to run until it does; a phone may suspend it again later (a call, the page
// hidden), and the next tap brings it back.
(function () {
  'use strict';

  function gameAudio() {
    var sdl = window.Module && window.Module.SDL2;
    return sdl && sdl.audioContext;
  }

  function unlock() {
    var context = gameAudio();
    if (!context || context.state === 'running' || context.state === 'closed') return;
    var asked = context.resume();
    if (asked && asked.catch) {
      asked.catch(function () {
        // Refused now; the next event tries again.
      });
    }
  }

  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });
})();
