#include "halloffame/cp1251.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <system_error>

namespace halloffame {

namespace {

// One direction of the system's converter, opened once: opening it loads the
// code page's tables, which costs far more than converting a line.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::system_error(errno, std::generic_category(), "iconv_open");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; at each input unit iconv rejects, writes `replacement`
    // and steps over `skip(first byte)` bytes. `out` must be large enough for the result.
    template <typename Skip>
    void convert(QByteArrayView in, QByteArray& out, QByteArrayView replacement, Skip skip)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = size_t(in.size());
        char* outPtr = out.data();
        size_t outLeft = size_t(out.size());
        while (inLeft > 0) {
            if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1))
                break;
            if (errno != EILSEQ && errno != EINVAL)
                throw std::system_error(errno, std::generic_category(), "iconv");
            const size_t n = std::min(inLeft, skip(static_cast<unsigned char>(*inPtr)));
            inPtr += n;
            inLeft -= n;
            outPtr = std::copy(replacement.begin(), replacement.end(), outPtr);
            outLeft -= size_t(replacement.size());
        }
        out.truncate(outPtr - out.data());
    }

private:
    iconv_t cd_;
};

// The length of the UTF-8 sequence that starts with `lead`.
size_t utf8Length(unsigned char lead)
{
    return lead < 0xE0 ? (lead < 0xC0 ? 1 : 2) : (lead < 0xF0 ? 3 : 4);
}

} // namespace

QByteArray toCp1251(QStringView text)
{
    static Converter converter("CP1251", "UTF-8");
    // A lone surrogate becomes U+FFFD here, which the code page lacks as well.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size(), Qt::Uninitialized); // never more bytes than characters
    converter.convert(utf8, out, "?", utf8Length);
    return out;
}

QString fromCp1251(QByteArrayView bytes)
{
    static Converter converter("UTF-8", "CP1251");
    QByteArray out(bytes.size() * 3, Qt::Uninitialized); // at most three UTF-8 bytes a character
    converter.convert(bytes, out, "\xEF\xBF\xBD", [](unsigned char) { return size_t(1); });
    return QString::fromUtf8(out);
}

} // namespace halloffame
