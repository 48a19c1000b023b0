// Saves in the browser: the save folder /saves is kept in IndexedDB. It is read back before
// main runs, and the game asks for a copy after each store save (Module.syncSaves).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) err('saves: cannot read them from IndexedDB: ' + error);
    removeRunDependency('saves');
  });
});

// One copy at a time: a save asked for while one is running makes one more afterwards.
Module.savesSynced = 0;
(function () {
  var running = false, again = false;
  Module.syncSaves = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) err('saves: cannot write them to IndexedDB: ' + error);
      else Module.savesSynced++;
      if (again) {
        again = false;
        Module.syncSaves();
      }
    });
  };
})();
