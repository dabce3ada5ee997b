// SPDX-License-Identifier: GPL-3.0-or-later
#include "halloffame/resultsfile.h"

#include "halloffame/cp1251.h"
#include "halloffame/resultstext.h"
#include "platform/errors.h"
#include "platform/regularfile.h"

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

// Why an open failed with `error` on a file of `kind`: the refusal of something that is no file says so.
QString openFailure(int error, mode_t kind)
{
    return error == EACCES && kind != 0 && kind != S_IFREG ? QStringLiteral("not a regular file")
                                                           : qt_error_string(error);
}

[[noreturn]] void fail(const char* step, const QString& path)
{
    const int error = errno;
    fail(step, path, openFailure(error, error == EACCES ? kindAt(path) : 0), error);
}

// The file of the results, open for one step after another, each failure reported.
class ResultsFile {
public:
    ResultsFile(FileDescriptor file, const QString& path) : file_(std::move(file)), path_(path) {}

    struct stat status() const
    {
        struct stat st {};
        if (::fstat(fd(), &st) != 0)
            fail("checking the file");
        return st;
    }

    // Up to `size` bytes at `offset`; fewer only at the end of the file.
    qsizetype readAt(char* data, qsizetype size, off_t offset) const
    {
        qsizetype done = 0;
        while (done < size) {
            const ssize_t n = ::pread(fd(), data + done, size_t(size - done), offset + done);
            if (n == 0)
                break;
            if (n < 0 && errno != EINTR)
                fail("reading the end of the file");
            done += std::max<ssize_t>(n, 0);
        }
        return done;
    }

    // Some bytes from where the reading stands, none at the end of the file.
    qsizetype read(char* data, qsizetype size) const
    {
        for (;;) {
            const ssize_t n = ::read(fd(), data, size_t(size));
            if (n >= 0)
                return n;
            if (errno != EINTR)
                fail("reading a line");
        }
    }

    void writeAll(const QByteArray& bytes) const
    {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd(), bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno != EINTR)
                fail("writing the line");
            done += std::max<ssize_t>(n, 0);
        }
    }

    void truncate(off_t size) const
    {
        if (::ftruncate(fd(), size) != 0)
            fail("cutting at the byte 26");
    }

    // Puts the file back as it was before a recording that failed: cut back to
    // `size`, then `cutOff`, the bytes from a byte 26 on, written again. The
    // recording's own failure is the one told, so this one is only logged.
    void restore(off_t size, QByteArrayView cutOff) const
    {
        bool restored = ::ftruncate(fd(), size) == 0;
        for (qsizetype done = 0; restored && done < cutOff.size();) {
            const ssize_t n = ::write(fd(), cutOff.data() + done, size_t(cutOff.size() - done));
            restored = n >= 0 || errno == EINTR;
            done += std::max<ssize_t>(n, 0);
        }
        if (!restored)
            qCInfo(lcHallOfFame).noquote().nospace()
                << "putting back " << path_ << " failed: " << qt_error_string(errno);
    }

    void lock() const
    {
        if (::flock(fd(), LOCK_EX | LOCK_NB) != 0)
            fail("locking against another recorder");
    }

    void sync() const
    {
        if (::fsync(fd()) != 0)
            fail("writing to the disk");
    }

    void close()
    {
        if (!file_.close())
            fail("closing");
    }

private:
    [[noreturn]] void fail(const char* step) const { halloffame::fail(step, path_); }
    int fd() const { return file_.get(); }

    FileDescriptor file_;
    QString path_;
};

// Whether `path` is a link whose target lies in a folder that is missing.
bool linksIntoMissingFolder(const QString& path)
{
    const QFileInfo link(path);
    return link.isSymLink() && !QFileInfo(link.symLinkTarget()).absoluteDir().exists();
}

// The existing file opened for appending, or else a new one created. A file
// without any write permission is read-only, even to an administrator.
ResultsFile openForAppending(const QString& path)
{
    // Twice at most: a file another recorder creates between the two opens is appended to.
    for (int attempt = 0; attempt < 2; ++attempt) {
        FileDescriptor existing = platform::openRegularFile(path, O_RDWR | O_APPEND);
        if (existing.isOpen()) {
            ResultsFile file(std::move(existing), path);
            if ((file.status().st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                fail("opening for appending", path, QStringLiteral("read-only, no write permission"), EACCES);
            return file;
        }
        if (errno != ENOENT)
            fail("opening for appending", path);
        // Only a new file: a link that leads nowhere is never followed to make its target.
        FileDescriptor created = platform::openRegularFile(path, O_RDWR | O_APPEND | O_CREAT | O_EXCL);
        if (created.isOpen())
            return ResultsFile(std::move(created), path);
        // Creating says "no such file" only when a folder on the way is missing.
        if (errno == ENOENT)
            fail("creating", path, qt_error_string(ENOENT), ENOTDIR);
        if (errno != EEXIST)
            fail("creating", path);
    }
    // Still nothing to open, yet a name in the way: a link that leads nowhere.
    if (linksIntoMissingFolder(path))
        fail("creating", path, QStringLiteral("a link into a missing folder"), ENOTDIR);
    fail("creating", path, QStringLiteral("a link that leads nowhere"), EACCES);
}

// Cuts the file at the first byte 26 of its last bytes, so the new line takes
// its place. Returns the size left and the bytes cut off.
std::pair<off_t, QByteArray> cutAtEndOfText(const ResultsFile& file)
{
    const off_t size = file.status().st_size;
    const off_t from = std::max<off_t>(0, size - cutWindow);
    char tail[cutWindow];
    const qsizetype n = file.readAt(tail, size - from, from);
    const qsizetype kept = keptOfTail(QByteArrayView(tail, n));
    if (kept < n)
        file.truncate(from + kept);
    return {from + kept, QByteArray(tail + kept, n - kept)};
}

} // namespace

QString recordLine(const QString& name, qint32 score, qint32 years)
{
    QString shown = name.isEmpty() ? QStringLiteral("Неизвестный") : name;
    for (QChar& c : shown) {
        if (c == u'\r' || c == u'\n' || c == QChar(endOfText) || c.isNull())
            c = u' ';
    }
    // One pass of arg(), so a "%1" in the name stays as typed.
    return QStringLiteral("%1 - %2 очков за %3 лет").arg(shown, QString::number(score), QString::number(years));
}

void appendRecord(const QString& path, const QString& line)
{
    ResultsFile file = openForAppending(path);
    file.lock();
    const auto [kept, cutOff] = cutAtEndOfText(file);
    // One write of the whole line, so that a kill finds the shortest moment
    // to strike in; a write that fails is taken back while the file is still locked.
    try {
        file.writeAll(toCp1251(line) + "\r\n");
        file.sync();
    } catch (const platform::EInOutError&) {
        file.restore(kept, cutOff);
        throw;
    }
    file.close();
}

bool readRecords(const QString& path, const std::function<void(ResultsLines)>& place)
{
    FileDescriptor opened = platform::openRegularFile(path, O_RDONLY);
    if (!opened.isOpen()) {
        const int error = errno;
        const mode_t kind = error == EACCES ? kindAt(path) : 0;
        // No file of that name, or a folder, which is no file either.
        if (error == ENOENT || error == ENOTDIR || kind == S_IFDIR)
            return false;
        fail("opening for reading", path, openFailure(error, kind), error);
    }
    ResultsFile file(std::move(opened), path);
    QByteArray bytes;
    qsizetype read = 0;
    try {
        constexpr qsizetype block = 64 * 1024;
        // One byte more than the file holds, to meet its end without growing.
        bytes.reserve(qsizetype(file.status().st_size) + 1);
        // Up to the end of the file or of its text, whichever comes first.
        for (;;) {
            if (read == bytes.capacity())
                bytes.reserve(read + std::max(block, read / 2)); // a file still growing
            const qsizetype room = std::min(block, bytes.capacity() - read);
            bytes.resize(read + room);
            const qsizetype n = file.read(bytes.data() + read, room);
            bytes.resize(read + n);
            const bool textEnded = QByteArrayView(bytes).sliced(read).contains(endOfText);
            read += n;
            if (n == 0 || textEnded)
                break;
        }
    } catch (const platform::EInOutError&) {
        bytes.resize(read);
        place(ResultsLines(std::move(bytes), false)); // the lines read whole before the failure
        throw;
    }
    place(ResultsLines(std::move(bytes), true));
    file.close();
    return true;
}

} // namespace halloffame
