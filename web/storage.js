// SPDX-License-Identifier: GPL-3.0-or-later
// The files the game keeps in the browser (its rez.txt), stored for the page's
// origin in IndexedDB: the database "tavelira", its store "files", each file's
// bytes under its name. Every tab of the origin shares them; a Web Lock per
// file name keeps one tab's recording from overwriting another's. The program
// and the page (to offer the file for download and to load one) both use it.
var taveliraStorage = (globalThis.taveliraStorage = globalThis.taveliraStorage || (function () {
  function database() {
    return new Promise(function (resolve, reject) {
      const opening = indexedDB.open('tavelira', 1);
      opening.onupgradeneeded = function () { opening.result.createObjectStore('files'); };
      opening.onsuccess = function () { resolve(opening.result); };
      opening.onerror = function () { reject(opening.error); };
    });
  }

  // Runs `step` on the store in one transaction, settled once it is on disk.
  async function transaction(mode, step) {
    const db = await database();
    try {
      return await new Promise(function (resolve, reject) {
        const t = db.transaction('files', mode, {durability: 'strict'});
        const request = step(t.objectStore('files'));
        t.oncomplete = function () { resolve(request.result); };
        t.onerror = t.onabort = function () { reject(t.error || request.error); };
      });
    } finally {
      db.close();
    }
  }

  const held = new Map(); // name -> lets go of its lock

  return {
    // The file's bytes, or null when none is stored.
    read: async function (name) {
      const bytes = await transaction('readonly', function (s) { return s.get(name); });
      return bytes === undefined ? null : new Uint8Array(bytes);
    },
    // Rejects with a QuotaExceededError when the origin's storage is full.
    write: function (name, bytes) {
      return transaction('readwrite', function (s) { return s.put(new Uint8Array(bytes), name); });
    },
    // Settles once this tab holds the file's lock; at once if it holds it already.
    hold: function (name) {
      if (held.has(name) || !navigator.locks)
        return Promise.resolve();
      return new Promise(function (resolve) {
        navigator.locks.request('tavelira ' + name, function () {
          return new Promise(function (release) { held.set(name, release); resolve(); });
        });
      });
    },
    release: function (name) {
      const release = held.get(name);
      held.delete(name);
      if (release)
        release();
    },
    // `step` run while holding the file's lock.
    locked: async function (name, step) {
      await this.hold(name);
      try {
        return await step();
      } finally {
        this.release(name);
      }
    },
  };
})());
