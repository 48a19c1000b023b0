// The canvas is drawn at the device's pixel ratio, but no finer than Module.maxPixelRatio
// (default 2): a phone's 3x screen would cost more than twice the fill rate for little a
// player sees. SDL sizes the canvas through this.
mergeInto(LibraryManager.library, {
  // SDL's JavaScript calls these too; built from SDL's sources rather than emscripten's port,
  // it does not bring them in itself.
  emscripten_get_device_pixel_ratio__deps: ['$autoResumeAudioContext', '$dynCall'],
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, Module['maxPixelRatio'] || 2);
  },
});
