// SPDX-License-Identifier: GPL-3.0-or-later
#include "halloffame/resultsfile.h"

#include "halloffame/cp1251.h"
#include "halloffame/resultstext.h"
#include "platform/errors.h"
#include "platform/regularfile.h"

#include <QFile>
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

// The existing file opened for appending, or else a new one created. A file
// without any write permission is read-only, even to an administrator.
ResultsFile openForAppending(const QString& path)
{
    FileDescriptor existing = platform::openRegularFile(path, O_RDWR | O_APPEND);
    if (existing.isOpen()) {
        ResultsFile file(std::move(existing), path);
        if ((file.status().st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            fail("opening for appending", path, QStringLiteral("read-only, no write permission"), EACCES);
        return file;
    }
    if (errno != ENOENT)
        fail("opening for appending", path);
    FileDescriptor created = platform::openRegularFile(path, O_RDWR | O_APPEND | O_CREAT);
    if (created.isOpen())
        return ResultsFile(std::move(created), path);
    // Creating says "no such file" only when a folder on the way is missing.
    if (errno == ENOENT)
        fail("creating", path, qt_error_string(ENOENT), ENOTDIR);
    fail("creating", path);
}

// Cuts the file at the first byte 26 of its last bytes, so the new line takes its place.
void cutAtEndOfText(const ResultsFile& file)
{
    const off_t size = file.status().st_size;
    const off_t from = std::max<off_t>(0, size - cutWindow);
    char tail[cutWindow];
    const qsizetype n = file.readAt(tail, size - from, from);
    const qsizetype kept = keptOfTail(QByteArrayView(tail, n));
    if (kept < n)
        file.truncate(from + kept);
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
    cutAtEndOfText(file);
    file.writeAll(toCp1251(line) + "\r\n");
    file.sync();
    file.close();
}

bool readRecords(const QString& path, const std::function<void(int, const QString&)>& place)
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
    int i = 0;
    LineSplitter lines([&](QByteArrayView line) { place(i++, fromCp1251(line)); });
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qsizetype n = file.read(block.data(), block.size());
        if (n == 0) {
            lines.finish();
            break;
        }
        if (!lines.feed(QByteArrayView(block.constData(), n)))
            break;
    }
    file.close();
    return true;
}

} // namespace halloffame
