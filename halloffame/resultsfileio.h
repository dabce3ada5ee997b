// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results file as the system opens, locks, reads, writes, cuts and closes
// it: POSIX in resultsfileio_posix.cpp, Windows in resultsfileio_win.cpp, and the
// steps made of other steps the same on both, in resultsfileio.cpp. Every
// failed step throws platform::EInOutError with the text for the system's own
// reason, and says in detail why in the logging category "tavelira.halloffame".

#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>
#include <memory>
#include <optional>

namespace halloffame {

// Off unless a person asks for it, e.g. QT_LOGGING_RULES="tavelira.halloffame.info=true":
// the player only ever sees the error box.
Q_DECLARE_LOGGING_CATEGORY(lcHallOfFame)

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

    ResultsFile(ResultsFile&&) noexcept = default;
    ResultsFile& operator=(ResultsFile&&) noexcept = default;
    ~ResultsFile() = default;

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
    struct Close { // gives the file back to the system
        void operator()(System* system) const;
    };
    ResultsFile(System* system, const QString& path) : system_(system), path_(path) {}

    // What each system does its own way, in its side:
    // The existing file opened for appending; nothing when no file of that name exists.
    static std::optional<ResultsFile> openExisting(const QString& path);
    // A new file created, never through a link; nothing when a name is in the way.
    static std::optional<ResultsFile> createNew(const QString& path);
    // Ends the open when neither came about: the name in the way is a link that leads nowhere.
    [[noreturn]] static void failOnLinkToNowhere(const QString& path);
    // The file cut to `size`, and `bytes` written at its end: each false, with
    // the system's reason kept for lastErrorText(), when it fails.
    bool cutAt(qint64 size) const;
    bool append(QByteArrayView bytes) const;
    static QString lastErrorText();
    // Ends the recording or the listing at `step` with the system's last
    // error: says why for whoever listens and throws the error the player sees.
    [[noreturn]] static void fail(const char* step, const QString& path);
    [[noreturn]] void fail(const char* step) const;

    std::unique_ptr<System, Close> system_;
    QString path_;
};

} // namespace halloffame
