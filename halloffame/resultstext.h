// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text rules of the results file, over bytes in memory: where a recording
// cuts the file and how the file splits into lines. A byte 26 ends the text,
// as it did for the text files of the game's home system.

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace halloffame {

inline constexpr char endOfText = 26;

// A recording looks for a byte 26 only within the file's last bytes.
inline constexpr qsizetype cutWindow = 128;

// How much of `tail`, the file's last cutWindow bytes (all of a shorter
// file), a recording keeps: up to its first byte 26, or all of it.
qsizetype keptOfTail(QByteArrayView tail);

// The lines of a results file, over its bytes: where each line begins, eight
// bytes a line. A line ends at CR, which takes one LF right after it along; a
// lone LF stays in the line. A byte 26 ends the line it stands in and the
// text; the end of the bytes ends a last line without a line end, when they
// are the whole file. Lines have no length limit.
class ResultsLines {
public:
    ResultsLines() = default;
    // Splits `bytes`, the file from its start on; when they are not the whole
    // file (its reading failed) and hold no byte 26, a last line without an
    // end is left out. Where memory runs short of room for every line's
    // place, the first lines that find room are kept (complete() is false).
    ResultsLines(QByteArray bytes, bool wholeFile);

    qsizetype count() const { return qsizetype(begins_.size()) - 1; }
    // Whether every line of the bytes found room.
    bool complete() const { return complete_; }
    // Line i's bytes, without its line end.
    QByteArrayView line(qsizetype i) const;
    // The bytes of every line, their line ends included.
    QByteArrayView text() const { return QByteArrayView(bytes_.constData(), qsizetype(begins_.back())); }
    // Where line i begins in text(); begin(count()) is where the text ends.
    qint64 begin(qsizetype i) const { return begins_[size_t(i)]; }
    // The line that the byte at `offset` of text() belongs to.
    qsizetype lineAt(qint64 offset) const;

private:
    QByteArray bytes_;
    // Where each line begins, then where the text after the last line does.
    std::vector<qint64> begins_{0};
    bool complete_ = true;
};

} // namespace halloffame
