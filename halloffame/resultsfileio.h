// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results file as the system opens, locks, reads, writes, cuts and closes
// it: POSIX in resultsfile_posix.cpp, Windows in resultsfile_win.cpp. Every
// failed step throws platform::EInOutError with the text for the system's own
// reason, and says in detail why in the logging category "tavelira.halloffame".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

namespace halloffame {

class ResultsFile {
public:
    // The existing file opened for reading and writing at its end, or else
    // a new one created. Anything but a regular file that may be written
    // (a folder, a pipe, a device, a read-only file, a link that leads
    // nowhere, which is never followed to create its target) is "File access
    // denied"; a missing folder on the way is "Invalid filename".
    static ResultsFile openForAppending(const QString& path);
    // The file opened for reading; nothing when no file of that name exists
    // (a folder is none). A pipe or a device is "File access denied".
    static std::optional<ResultsFile> openForReading(const QString& path);

    ResultsFile(ResultsFile&&) noexcept;
    ResultsFile& operator=(ResultsFile&&) noexcept;
    ~ResultsFile();

    qint64 size() const;
    // Up to `size` bytes at `offset`; fewer only at the end of the file.
    qsizetype readAt(char* data, qsizetype size, qint64 offset) const;
    // Some bytes from where the reading stands, none at the end of the file.
    qsizetype read(char* data, qsizetype size) const;
    // At the end of the file.
    void writeAll(const QByteArray& bytes) const;
    void truncate(qint64 size) const;
    // Puts the file back as it was before a recording that failed: cut back
    // to `size`, then `cutOff`, the bytes from a byte 26 on, written again.
    // The recording's own failure is the one told, so this one is only logged.
    void restore(qint64 size, QByteArrayView cutOff) const;
    // Against other recorders, failing at once if one holds the file.
    void lock() const;
    // Onto the disk.
    void sync() const;
    void close();

private:
    struct System; // the file as the system holds it
    ResultsFile(std::unique_ptr<System> system, const QString& path);
    [[noreturn]] void fail(const char* step) const;

    std::unique_ptr<System> system_;
    QString path_;
};

} // namespace halloffame
