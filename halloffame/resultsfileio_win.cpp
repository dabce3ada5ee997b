// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the results file through a handle that shares reading only, locked
// with LockFileEx, made durable with FlushFileBuffers and cut with SetEndOfFile.
// The error box shows the texts of the system's own error codes.
#include "halloffame/resultsfileio.h"

#include "system/errors.h"
#include "system/filehandle.h"

#include <QLoggingCategory>
#include <utility>

namespace halloffame {

namespace {

using platform::FileHandle;
using platform::Result;

// Ends the recording or the listing at `step`: says why for whoever listens
// and throws the error the player sees, that of the system's error code.
[[noreturn]] void fail(const char* step, const QString& path, const platform::Failure& failure)
{
    qCInfo(lcHallOfFame).noquote().nospace() << step << " failed on " << path << ": " << failure.reason();
    throw platform::EInOutError::fromSystemError(failure.systemError());
}

bool isFolder(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Opened for appending, the file is also read for its last bytes; while the
// game writes, others may read it but not write it.
constexpr DWORD accessToWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD shareWhileWriting = FILE_SHARE_READ;

// The lock lies beyond any byte the file will hold, so that readers are not kept out.
constexpr DWORD lockOffsetHigh = 0x7FFFFFFF;

} // namespace

struct ResultsFile::System {
    FileHandle file;
    HANDLE handle() const { return file.get(); }
};

void ResultsFile::Close::operator()(System* system) const
{
    delete system;
}

void ResultsFile::fail(const char* step, const QString& path)
{
    halloffame::fail(step, path, platform::Failure::ofSystem(int(::GetLastError())));
}

QString ResultsFile::lastErrorText()
{
    return qt_error_string(int(::GetLastError()));
}

// A read-only file, a folder and a device all answer ERROR_ACCESS_DENIED; a
// missing folder on the way ERROR_PATH_NOT_FOUND.
std::optional<ResultsFile> ResultsFile::openExisting(const QString& path)
{
    Result<FileHandle> existing = platform::openRegularFile(path, accessToWrite, shareWhileWriting, OPEN_EXISTING);
    if (!existing) {
        if (existing.failure().systemError() != ERROR_FILE_NOT_FOUND)
            halloffame::fail("opening for appending", path, existing.failure());
        return std::nullopt;
    }
    // Read-only even where the system lets a privileged writer past the
    // attribute (Wine run by root), as on POSIX.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(existing->get(), &info))
        fail("opening for appending", path);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        fail("opening for appending", path);
    }
    return ResultsFile(new System{std::move(*existing)}, path);
}

std::optional<ResultsFile> ResultsFile::createNew(const QString& path)
{
    Result<FileHandle> created = platform::openRegularFile(path, accessToWrite, shareWhileWriting, CREATE_NEW);
    if (created)
        return ResultsFile(new System{std::move(*created)}, path);
    if (created.failure().systemError() != ERROR_FILE_EXISTS)
        halloffame::fail("creating", path, created.failure());
    return std::nullopt;
}

void ResultsFile::failOnLinkToNowhere(const QString& path)
{
    ::SetLastError(ERROR_ACCESS_DENIED);
    fail("creating", path);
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
    return ResultsFile(new System{std::move(*opened)}, path);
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

bool ResultsFile::append(QByteArrayView bytes) const
{
    const LARGE_INTEGER none{};
    if (!::SetFilePointerEx(system_->handle(), none, nullptr, FILE_END))
        return false;
    for (qsizetype done = 0; done < bytes.size();) {
        DWORD n = 0;
        if (!::WriteFile(system_->handle(), bytes.data() + done, DWORD(bytes.size() - done), &n, nullptr))
            return false;
        done += n;
    }
    return true;
}

bool ResultsFile::cutAt(qint64 size) const
{
    LARGE_INTEGER at{};
    at.QuadPart = size;
    return ::SetFilePointerEx(system_->handle(), at, nullptr, FILE_BEGIN) && ::SetEndOfFile(system_->handle());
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
