// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: the results file through a descriptor, cut with ftruncate.
#include "halloffame/resultsfileio_posix.h"

#include "system/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace halloffame {

namespace {

using platform::FileHandle;
using platform::Result;

// Ends the recording or the listing at `step`: says why for whoever listens
// and throws the error the player sees, that of `shownError`.
[[noreturn]] void fail(const char* step, const QString& path, const QString& why, int shownError)
{
    qCInfo(lcHallOfFame).noquote().nospace() << step << " failed on " << path << ": " << why;
    throw platform::EInOutError::fromSystemError(shownError);
}

// What kind of file `path` names, as its S_IFMT bits; 0 when it names none.
mode_t kindAt(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Ends it at `step`, which the platform layer failed with `failure`.
[[noreturn]] void fail(const char* step, const QString& path, const platform::Failure& failure)
{
    fail(step, path, failure.reason(), failure.systemError());
}

// Whether `path` is a link whose target lies in a folder that is missing.
bool linksIntoMissingFolder(const QString& path)
{
    const QFileInfo link(path);
    return link.isSymLink() && !QFileInfo(link.symLinkTarget()).absoluteDir().exists();
}

} // namespace

void ResultsFile::Close::operator()(System* system) const
{
    delete system;
}

void ResultsFile::fail(const char* step, const QString& path)
{
    halloffame::fail(step, path, platform::Failure::ofSystem(errno));
}

QString ResultsFile::lastErrorText()
{
    return qt_error_string(errno);
}

// A file without any write permission is read-only, even to an administrator.
std::optional<ResultsFile> ResultsFile::openExisting(const QString& path)
{
    struct stat st {};
    Result<FileHandle> existing = platform::openRegularFile(path, O_RDWR | O_APPEND, 0666, st);
    if (!existing) {
        if (existing.failure().systemError() != ENOENT)
            halloffame::fail("opening for appending", path, existing.failure());
        return std::nullopt;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        halloffame::fail("opening for appending", path, QStringLiteral("read-only, no write permission"), EACCES);
    return ResultsFile(new System{std::move(*existing)}, path);
}

std::optional<ResultsFile> ResultsFile::createNew(const QString& path)
{
    Result<FileHandle> created = platform::openRegularFile(path, O_RDWR | O_APPEND | O_CREAT | O_EXCL);
    if (created)
        return ResultsFile(new System{std::move(*created)}, path);
    // Creating says "no such file" only when a folder on the way is missing.
    const int error = created.failure().systemError();
    if (error == ENOENT)
        halloffame::fail("creating", path, created.failure().reason(), ENOTDIR);
    if (error != EEXIST)
        halloffame::fail("creating", path, created.failure());
    return std::nullopt;
}

void ResultsFile::failOnLinkToNowhere(const QString& path)
{
    if (linksIntoMissingFolder(path))
        halloffame::fail("creating", path, QStringLiteral("a link into a missing folder"), ENOTDIR);
    halloffame::fail("creating", path, QStringLiteral("a link that leads nowhere"), EACCES);
}

std::optional<ResultsFile> ResultsFile::openForReading(const QString& path)
{
    Result<FileHandle> opened = platform::openRegularFile(path, O_RDONLY);
    if (!opened) {
        const int error = opened.failure().systemError();
        const mode_t kind = error == EACCES ? kindAt(path) : 0;
        // No file of that name, or a folder, which is no file either.
        if (error == ENOENT || error == ENOTDIR || kind == S_IFDIR)
            return std::nullopt;
        halloffame::fail("opening for reading", path, opened.failure());
    }
    return ResultsFile(new System{std::move(*opened)}, path);
}

qint64 ResultsFile::size() const
{
    struct stat st {};
    if (::fstat(system_->fd(), &st) != 0)
        fail("checking the file");
    return st.st_size;
}

qsizetype ResultsFile::readAt(char* data, qsizetype size, qint64 offset) const
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(system_->fd(), data + done, size_t(size - done), off_t(offset + done));
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            fail("reading the end of the file");
        done += std::max<ssize_t>(n, 0);
    }
    return done;
}

qsizetype ResultsFile::read(char* data, qsizetype size) const
{
    for (;;) {
        const ssize_t n = ::read(system_->fd(), data, size_t(size));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            fail("reading a line");
    }
}

bool ResultsFile::append(QByteArrayView bytes) const
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(system_->fd(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            return false;
        done += std::max<ssize_t>(n, 0);
    }
    return true;
}

bool ResultsFile::cutAt(qint64 size) const
{
    return ::ftruncate(system_->fd(), off_t(size)) == 0;
}

void ResultsFile::close()
{
    if (const Result<void> closed = system_->file.close(); !closed)
        halloffame::fail("closing", path_, closed.failure());
}

} // namespace halloffame
