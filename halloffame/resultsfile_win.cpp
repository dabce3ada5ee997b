// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the results file through a handle that shares reading only, locked
// with LockFileEx, made durable with FlushFileBuffers and cut with SetEndOfFile.
// The error box shows the texts of the system's own error codes.
#include "halloffame/resultsfileio.h"

#include "platform/errors.h"
#include "platform/filehandle_win.h"

#include <QLoggingCategory>
#include <utility>

namespace halloffame {

namespace {

// Off unless a person asks for it, e.g. QT_LOGGING_RULES="tavelira.halloffame.info=true":
// the player only ever sees the error box.
Q_LOGGING_CATEGORY(lcHallOfFame, "tavelira.halloffame", QtWarningMsg)

using platform::FileHandle;
using platform::Result;

// Ends the recording or the listing at `step`: says why for whoever listens
// and throws the error the player sees, that of the system's error code.
[[noreturn]] void fail(const char* step, const QString& path, const platform::Failure& failure)
{
    qCInfo(lcHallOfFame).noquote().nospace() << step << " failed on " << path << ": " << failure.reason();
    throw platform::EInOutError::fromSystemError(DWORD(failure.systemError()));
}

[[noreturn]] void fail(const char* step, const QString& path)
{
    fail(step, path, platform::Failure::ofSystem(int(::GetLastError())));
}

bool isFolder(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// While the game writes, others may read the file but not write it.
constexpr DWORD shareWhileWriting = FILE_SHARE_READ;

// The lock lies beyond any byte the file will hold, so that readers are not kept out.
constexpr DWORD lockOffsetHigh = 0x7FFFFFFF;

} // namespace

struct ResultsFile::System {
    FileHandle file;
    HANDLE handle() const { return file.get(); }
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

// A read-only file, a folder and a device all answer ERROR_ACCESS_DENIED; a
// missing folder on the way ERROR_PATH_NOT_FOUND.
ResultsFile ResultsFile::openForAppending(const QString& path)
{
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    // Twice at most: a file another recorder creates between the two opens is appended to.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Result<FileHandle> existing = platform::openRegularFile(path, access, shareWhileWriting, OPEN_EXISTING);
        if (existing) {
            // Read-only even where the system lets a privileged writer past the
            // attribute (Wine run by root), as on POSIX.
            BY_HANDLE_FILE_INFORMATION info{};
            if (!::GetFileInformationByHandle(existing->get(), &info))
                halloffame::fail("opening for appending", path);
            if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
                ::SetLastError(ERROR_ACCESS_DENIED);
                halloffame::fail("opening for appending", path);
            }
            return ResultsFile(std::make_unique<System>(System{std::move(*existing)}), path);
        }
        if (existing.failure().systemError() != ERROR_FILE_NOT_FOUND)
            halloffame::fail("opening for appending", path, existing.failure());
        // Only a new file: a link that leads nowhere is never followed to make its target.
        Result<FileHandle> created = platform::openRegularFile(path, access, shareWhileWriting, CREATE_NEW);
        if (created)
            return ResultsFile(std::make_unique<System>(System{std::move(*created)}), path);
        if (created.failure().systemError() != ERROR_FILE_EXISTS)
            halloffame::fail("creating", path, created.failure());
    }
    // Still nothing to open, yet a name in the way: a link that leads nowhere.
    ::SetLastError(ERROR_ACCESS_DENIED);
    halloffame::fail("creating", path);
}

std::optional<ResultsFile> ResultsFile::openForReading(const QString& path)
{
    Result<FileHandle> opened = platform::openRegularFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                          OPEN_EXISTING);
    if (!opened) {
        const int error = opened.failure().systemError();
        // No file of that name, or a folder, which is no file either.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
            || (error == ERROR_ACCESS_DENIED && isFolder(path)))
            return std::nullopt;
        halloffame::fail("opening for reading", path, opened.failure());
    }
    return ResultsFile(std::make_unique<System>(System{std::move(*opened)}), path);
}

qint64 ResultsFile::size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(system_->handle(), &size))
        fail("checking the file");
    return size.QuadPart;
}

qsizetype ResultsFile::readAt(char* data, qsizetype size, qint64 offset) const
{
    qsizetype done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const quint64 position = quint64(offset + done);
        at.Offset = DWORD(position);
        at.OffsetHigh = DWORD(position >> 32);
        DWORD n = 0;
        if (!::ReadFile(system_->handle(), data + done, DWORD(size - done), &n, &at)) {
            if (::GetLastError() == ERROR_HANDLE_EOF)
                break;
            fail("reading the end of the file");
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

qsizetype ResultsFile::read(char* data, qsizetype size) const
{
    DWORD n = 0;
    if (!::ReadFile(system_->handle(), data, DWORD(size), &n, nullptr))
        fail("reading a line");
    return n;
}

void ResultsFile::writeAll(const QByteArray& bytes) const
{
    const LARGE_INTEGER none{};
    if (!::SetFilePointerEx(system_->handle(), none, nullptr, FILE_END))
        fail("writing the line");
    for (qsizetype done = 0; done < bytes.size();) {
        DWORD n = 0;
        if (!::WriteFile(system_->handle(), bytes.constData() + done, DWORD(bytes.size() - done), &n, nullptr))
            fail("writing the line");
        done += n;
    }
}

void ResultsFile::truncate(qint64 size) const
{
    LARGE_INTEGER at{};
    at.QuadPart = size;
    if (!::SetFilePointerEx(system_->handle(), at, nullptr, FILE_BEGIN) || !::SetEndOfFile(system_->handle()))
        fail("cutting at the byte 26");
}

void ResultsFile::restore(qint64 size, QByteArrayView cutOff) const
{
    LARGE_INTEGER at{};
    at.QuadPart = size;
    bool restored = ::SetFilePointerEx(system_->handle(), at, nullptr, FILE_BEGIN) && ::SetEndOfFile(system_->handle());
    for (qsizetype done = 0; restored && done < cutOff.size();) {
        DWORD n = 0;
        restored = ::WriteFile(system_->handle(), cutOff.data() + done, DWORD(cutOff.size() - done), &n, nullptr);
        done += n;
    }
    if (!restored)
        qCInfo(lcHallOfFame).noquote().nospace()
            << "putting back " << path_ << " failed: " << qt_error_string(int(::GetLastError()));
}

void ResultsFile::lock() const
{
    OVERLAPPED at{};
    at.OffsetHigh = lockOffsetHigh;
    if (!::LockFileEx(system_->handle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        fail("locking against another recorder");
}

void ResultsFile::sync() const
{
    if (!::FlushFileBuffers(system_->handle()))
        fail("writing to the disk");
}

void ResultsFile::close()
{
    if (const Result<void> closed = system_->file.close(); !closed)
        halloffame::fail("closing", path_, closed.failure());
}

} // namespace halloffame
