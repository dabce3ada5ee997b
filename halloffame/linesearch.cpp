// SPDX-License-Identifier: GPL-3.0-or-later
#include "halloffame/linesearch.h"

#include "halloffame/cp1251.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace halloffame {

namespace {

// The code page's bytes as a case-insensitive comparison tells them apart:
// two bytes are alike when their characters fold to the same one. Each
// byte's class is the lowest byte alike with it.
struct CaseClasses {
    std::array<unsigned char, 256> classOf{};
    std::array<char16_t, 256> foldedOf{};

    CaseClasses()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = b == '\n' ? ' ' : char(b); // the list draws a LF as a blank
            foldedOf[size_t(b)] = fromCp1251(QByteArrayView(&byte, 1)).at(0).toCaseFolded().unicode();
            classOf[size_t(b)] = static_cast<unsigned char>(b);
            for (int lower = 0; lower < b; ++lower) {
                if (foldedOf[size_t(lower)] == foldedOf[size_t(b)]) {
                    classOf[size_t(b)] = static_cast<unsigned char>(lower);
                    break;
                }
            }
        }
    }

    // The class of the bytes a character matches, or none.
    std::optional<unsigned char> classOfCharacter(QChar c) const
    {
        const char16_t folded = c.toCaseFolded().unicode();
        for (size_t b = 0; b < foldedOf.size(); ++b) {
            if (foldedOf[b] == folded)
                return classOf[b];
        }
        return std::nullopt;
    }

    // The bytes of a class.
    std::vector<unsigned char> members(unsigned char wanted) const
    {
        std::vector<unsigned char> bytes;
        for (size_t b = 0; b < classOf.size(); ++b) {
            if (classOf[b] == wanted)
                bytes.push_back(static_cast<unsigned char>(b));
        }
        return bytes;
    }
};

const CaseClasses& caseClasses()
{
    static const CaseClasses classes;
    return classes;
}

// Sixteen bytes at once, compared lane by lane (GCC's and Clang's vectors,
// SSE2 on x86-64, plain words elsewhere).
using Lanes = unsigned char __attribute__((vector_size(16)));
using Hits = signed char __attribute__((vector_size(16))); // -1 in each lane that compared equal

Lanes lanesAt(const unsigned char* at)
{
    Lanes lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}

// Lanes equal to any of `bytes`.
Hits anyOf(const Lanes& lanes, const std::vector<unsigned char>& bytes)
{
    Hits hits{};
    for (const unsigned char b : bytes)
        hits |= lanes == b;
    return hits;
}

bool anyLane(const Hits& lanes)
{
    unsigned long long words[2];
    std::memcpy(words, &lanes, sizeof words);
    return (words[0] | words[1]) != 0;
}

class Search {
public:
    Search(QByteArrayView text, std::vector<unsigned char> wanted)
        : text_(reinterpret_cast<const unsigned char*>(text.data())), size_(text.size()), wanted_(std::move(wanted)),
          first_(caseClasses().members(wanted_.front())), last_(caseClasses().members(wanted_.back()))
    {
    }

    // The first offset in [from, to) where a line begins with the wanted
    // bytes, or -1. Lines begin after a CR, or after the LF a CR takes along:
    // the lanes look for the first and last byte wanted with a line end just
    // before, and each offset they find is then checked whole.
    qint64 first(qint64 from, qint64 to) const
    {
        if (from < to && matchesAt(from))
            return from;
        const qint64 n = qint64(wanted_.size());
        qint64 at = from + 1;
        for (; at + 16 <= to && at + n - 1 + 16 <= size_; at += 16) {
            const Lanes before = lanesAt(text_ + at - 1);
            Hits hits = anyOf(lanesAt(text_ + at), first_) & ((before == '\r') | (before == '\n'));
            if (n > 1)
                hits &= anyOf(lanesAt(text_ + at + n - 1), last_);
            if (!anyLane(hits))
                continue;
            for (int lane = 0; lane < 16; ++lane) {
                if (hits[lane] && matchesAt(at + lane))
                    return at + lane;
            }
        }
        for (; at < to; ++at) {
            if (matchesAt(at))
                return at;
        }
        return -1;
    }

private:
    bool lineBeginsAt(qint64 at) const
    {
        if (at == 0)
            return true;
        const unsigned char before = text_[at - 1];
        if (before == '\r')
            return text_[at] != '\n';
        return before == '\n' && at >= 2 && text_[at - 2] == '\r';
    }

    bool matchesAt(qint64 at) const
    {
        const qint64 n = qint64(wanted_.size());
        if (at + n > size_ || !lineBeginsAt(at))
            return false;
        const auto& classOf = caseClasses().classOf;
        for (qint64 k = 0; k < n; ++k) {
            const unsigned char b = text_[at + k];
            if (b == '\r' || classOf[b] != wanted_[size_t(k)])
                return false;
        }
        return true;
    }

    const unsigned char* text_;
    qint64 size_;
    std::vector<unsigned char> wanted_; // the class of each character wanted
    std::vector<unsigned char> first_;  // the bytes of the first one's class
    std::vector<unsigned char> last_;   // and of the last one's
};

} // namespace

qsizetype findLineStart(const ResultsLines& lines, QStringView prefix, qsizetype from, qsizetype to)
{
    if (prefix.isEmpty() || from >= to)
        return -1;
    std::vector<unsigned char> wanted;
    for (const QChar c : prefix) {
        const std::optional<unsigned char> byteClass = caseClasses().classOfCharacter(c);
        if (!byteClass)
            return -1; // no byte of the code page is that character
        wanted.push_back(*byteClass);
    }
    const Search search(lines.text(), std::move(wanted));
    const qint64 found = search.first(lines.begin(from), lines.begin(to));
    return found < 0 ? -1 : lines.lineAt(found);
}

} // namespace halloffame
