// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the results file lives in the page's memory while the page is
// open and in the browser's storage for the page's origin (IndexedDB, through
// web/storage.js) across visits. Every tab of the game has a memory of its
// own, so a recording takes the origin's lock on the file (a Web Lock, waited
// for while another tab records), reads the stored file back into memory,
// appends there and stores the file again before it lets go of the lock:
// two tabs recording at once both keep their lines.
#include "halloffame/resultsfileio.h"

#include "system/errors.h"

#include <QFileInfo>
#include <cerrno>

#include <emscripten.h>

namespace halloffame {

namespace {

// What became of a step on the storage.
enum Stored { stored = 0, storageFull = 1, storageFailed = 2 };

// Takes the lock on the file `name` and puts its stored bytes, if any, in
// place of the file at `path` in memory.
// clang-format off
EM_ASYNC_JS(int, holdAndReadBack, (const char* path, const char* name), {
    try {
        const key = UTF8ToString(name);
        await taveliraStorage.hold(key);
        const bytes = await taveliraStorage.read(key);
        if (bytes)
            FS.writeFile(UTF8ToString(path), bytes);
        return 0;
    } catch (e) {
        console.warn("rez.txt: reading back failed:", e);
        return 2;
    }
});
// clang-format on

// Stores the file at `path` under `name`, then lets go of the lock.
// clang-format off
EM_ASYNC_JS(int, storeAndRelease, (const char* path, const char* name), {
    const key = UTF8ToString(name);
    try {
        await taveliraStorage.write(key, FS.readFile(UTF8ToString(path)));
        return 0;
    } catch (e) {
        console.warn("rez.txt: storing failed:", e);
        return e && e.name === "QuotaExceededError" ? 1 : 2;
    } finally {
        taveliraStorage.release(key);
    }
});
// clang-format on

[[noreturn]] void fail(const char* step, const QString& path, int stepResult)
{
    qCInfo(lcHallOfFame).noquote().nospace()
        << step << " failed on " << path << ": " << (stepResult == storageFull ? "storage full" : "storage failed");
    throw platform::EInOutError::fromSystemError(stepResult == storageFull ? ENOSPC : EIO);
}

} // namespace

// Left held when a step between this and sync() fails: the next recording in
// this tab takes it over, and closing the tab lets go of it.
void ResultsFile::lock() const
{
    const QByteArray name = QFileInfo(path_).fileName().toUtf8();
    if (const int result = holdAndReadBack(path_.toUtf8().constData(), name.constData()); result != stored)
        halloffame::fail("reading back from the browser's storage", path_, result);
}

void ResultsFile::sync() const
{
    const QByteArray name = QFileInfo(path_).fileName().toUtf8();
    if (const int result = storeAndRelease(path_.toUtf8().constData(), name.constData()); result != stored)
        halloffame::fail("storing in the browser's storage", path_, result);
}

} // namespace halloffame
