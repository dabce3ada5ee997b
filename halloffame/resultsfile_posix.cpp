// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: the results file through a descriptor, locked with flock, made
// durable with fsync and cut with ftruncate.
#include "halloffame/resultsfileio.h"

#include "platform/errors.h"
#include "platform/filedescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace halloffame {

namespace {

// Off unless a person asks for it, e.g. QT_LOGGING_RULES="tavelira.halloffame.info=true":
// the player only ever sees the error box.
Q_LOGGING_CATEGORY(lcHallOfFame, "tavelira.halloffame", QtWarningMsg)

using platform::FileDescriptor;
using platform::Result;

// Ends the recording or the listing at `step`: says why for whoever listens
// and throws the error the player sees, that of `shownError`.
[[noreturn]] void fail(const char* step, const QString& path, const QString& why, int shownError)
{
    qCInfo(lcHallOfFame).noquote().nospace() << step << " failed on " << path << ": " << why;
    throw platform::EInOutError::fromErrno(shownError);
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

// Ends it at `step`, a call of the system's that failed.
[[noreturn]] void fail(const char* step, const QString& path)
{
    fail(step, path, platform::Failure::ofSystem(errno));
}

// Whether `path` is a link whose target lies in a folder that is missing.
bool linksIntoMissingFolder(const QString& path)
{
    const QFileInfo link(path);
    return link.isSymLink() && !QFileInfo(link.symLinkTarget()).absoluteDir().exists();
}

} // namespace

struct ResultsFile::System {
    FileDescriptor file;
    int fd() const { return file.get(); }
};

ResultsFile::ResultsFile(std::unique_ptr<System> system, const QString& path) : system_(std::move(system)), path_(path)
{
}
ResultsFile::ResultsFile(ResultsFile&&) noexcept = default;
ResultsFile& ResultsFile::operator=(ResultsFile&&) noexcept = default;
ResultsFile::~ResultsFile() = default;

void ResultsFile::fail(const char* step) const
{
    halloffame::fail(step, path_);
}

// A file without any write permission is read-only, even to an administrator.
ResultsFile ResultsFile::openForAppending(const QString& path)
{
    // Twice at most: a file another recorder creates between the two opens is appended to.
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat st {};
        Result<FileDescriptor> existing = platform::openRegularFile(path, O_RDWR | O_APPEND, 0666, st);
        if (existing) {
            if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                halloffame::fail("opening for appending", path, QStringLiteral("read-only, no write permission"),
                                 EACCES);
            return ResultsFile(std::make_unique<System>(System{std::move(*existing)}), path);
        }
        if (existing.failure().systemError() != ENOENT)
            halloffame::fail("opening for appending", path, existing.failure());
        // Only a new file: a link that leads nowhere is never followed to make its target.
        Result<FileDescriptor> created = platform::openRegularFile(path, O_RDWR | O_APPEND | O_CREAT | O_EXCL);
        if (created)
            return ResultsFile(std::make_unique<System>(System{std::move(*created)}), path);
        // Creating says "no such file" only when a folder on the way is missing.
        if (created.failure().systemError() == ENOENT)
            halloffame::fail("creating", path, created.failure().reason(), ENOTDIR);
        if (created.failure().systemError() != EEXIST)
            halloffame::fail("creating", path, created.failure());
    }
    // Still nothing to open, yet a name in the way: a link that leads nowhere.
    if (linksIntoMissingFolder(path))
        halloffame::fail("creating", path, QStringLiteral("a link into a missing folder"), ENOTDIR);
    halloffame::fail("creating", path, QStringLiteral("a link that leads nowhere"), EACCES);
}

std::optional<ResultsFile> ResultsFile::openForReading(const QString& path)
{
    Result<FileDescriptor> opened = platform::openRegularFile(path, O_RDONLY);
    if (!opened) {
        const int error = opened.failure().systemError();
        const mode_t kind = error == EACCES ? kindAt(path) : 0;
        // No file of that name, or a folder, which is no file either.
        if (error == ENOENT || error == ENOTDIR || kind == S_IFDIR)
            return std::nullopt;
        halloffame::fail("opening for reading", path, opened.failure());
    }
    return ResultsFile(std::make_unique<System>(System{std::move(*opened)}), path);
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

void ResultsFile::writeAll(const QByteArray& bytes) const
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(system_->fd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            fail("writing the line");
        done += std::max<ssize_t>(n, 0);
    }
}

void ResultsFile::truncate(qint64 size) const
{
    if (::ftruncate(system_->fd(), off_t(size)) != 0)
        fail("cutting at the byte 26");
}

void ResultsFile::restore(qint64 size, QByteArrayView cutOff) const
{
    bool restored = ::ftruncate(system_->fd(), off_t(size)) == 0;
    for (qsizetype done = 0; restored && done < cutOff.size();) {
        const ssize_t n = ::write(system_->fd(), cutOff.data() + done, size_t(cutOff.size() - done));
        restored = n >= 0 || errno == EINTR;
        done += std::max<ssize_t>(n, 0);
    }
    if (!restored)
        qCInfo(lcHallOfFame).noquote().nospace() << "putting back " << path_ << " failed: " << qt_error_string(errno);
}

void ResultsFile::lock() const
{
    if (::flock(system_->fd(), LOCK_EX | LOCK_NB) != 0)
        fail("locking against another recorder");
}

void ResultsFile::sync() const
{
    if (::fsync(system_->fd()) != 0)
        fail("writing to the disk");
}

void ResultsFile::close()
{
    if (const Result<void> closed = system_->file.close(); !closed)
        halloffame::fail("closing", path_, closed.failure());
}

} // namespace halloffame
