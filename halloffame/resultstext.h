// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text rules of the results file, over bytes in memory: where a recording
// cuts the file and how the file splits into lines. A byte 26 ends the text,
// as it did for the text files of the game's home system.

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <utility>

namespace halloffame {

inline constexpr char endOfText = 26;

// A recording looks for a byte 26 only within the file's last bytes.
inline constexpr qsizetype cutWindow = 128;

// How much of `tail`, the file's last cutWindow bytes (all of a shorter
// file), a recording keeps: up to its first byte 26, or all of it.
qsizetype keptOfTail(QByteArrayView tail);

// Splits a file into lines as it is read, in pieces of any size. A line ends
// at CR, which takes one LF right after it along; a lone LF stays in the line.
// A byte 26 ends the line it stands in and the text; the physical end of the
// file ends a last line without a line end. Lines have no length limit.
class LineSplitter {
public:
    // Takes each line; the bytes it sees are only valid during the call.
    using Sink = std::function<void(QByteArrayView)>;

    explicit LineSplitter(Sink line) : line_(std::move(line)) {}

    // Takes the next bytes of the file, handing on each line they complete.
    // Returns false once the text has ended; later bytes are not looked at.
    bool feed(QByteArrayView bytes);
    // The physical end of the file.
    void finish();

private:
    void endLine(QByteArrayView last);

    Sink line_;
    QByteArray pending_;   // the bytes of the line begun, never empty within a line
    bool afterCr_ = false; // an LF now belongs to the line end before it
    bool ended_ = false;
};

} // namespace halloffame
