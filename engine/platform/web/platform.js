// The engine's side of a page that runs it, run before the program starts (--pre-js).
//
// Saves: the user's data folder (~/.local/share, where the save store, its clips and the
// services' files live) is the browser's IndexedDB file system. Its stored copy is read in
// before main() runs; after that the files live in memory and every committed write asks for
// the stored copy to be brought up to date (dashpileSyncSaves). Copies never overlap: a call
// during one makes one more afterwards, so the last write always reaches IndexedDB.
//
// Back: the phone's back gesture or key is a step back in the page's history. The page keeps
// one entry to step back from and turns each step into the game's back key.
//
// Notifications: a page may only ask for them on a touch, so the first touch asks (once).

Module.preRun = Module.preRun || [];
Module.postRun = Module.postRun || [];

(function () {
  var dataFolder = "/home/web_user/.local/share";
  var syncing = false;
  var again = false;

  Module.dashpileSavesSynced = 0;
  Module.dashpileSaveErrors = 0;

  Module.dashpileSyncSaves = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        Module.dashpileSaveErrors++;
        console.warn("saves: the browser's storage did not take the latest save (" + err + ")");
      } else {
        Module.dashpileSavesSynced++;
      }
      if (again) {
        again = false;
        Module.dashpileSyncSaves();
      }
    });
  };

  // True while no copy is under way or waiting.
  Module.dashpileSavesSettled = function () {
    return !syncing && !again;
  };

  Module.preRun.push(function () {
    FS.mkdirTree(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency("dashpile-saves");
    FS.syncfs(true, function (err) {
      if (err) console.warn("saves: the browser's storage could not be read (" + err + ")");
      removeRunDependency("dashpile-saves");
    });
  });

  Module.postRun.push(function () {
    if (window.history && history.pushState) {
      history.pushState({dashpileBack: true}, "");
      window.addEventListener("popstate", function () {
        history.pushState({dashpileBack: true}, "");
        Module._dashpile_page_back();
      });
    }
    var askForNotices = function () {
      window.removeEventListener("pointerup", askForNotices);
      if (typeof Notification !== "undefined" && Notification.permission === "default")
        Notification.requestPermission().catch(function () {});
    };
    window.addEventListener("pointerup", askForNotices);
  });
})();
