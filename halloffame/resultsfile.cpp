#include "halloffame/resultsfile.h"

#include "halloffame/cp1251.h"
#include "platform/errors.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace halloffame {

namespace {

constexpr char endOfText = 26;
constexpr off_t cutWindow = 128;

[[noreturn]] void fail()
{
    throw platform::EInOutError::fromErrno(errno);
}

// An open file that is closed on every way out; closing it on purpose is checked.
class File {
public:
    File(const QString& path, int flags)
        : fd_(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666))
    {
    }
    ~File()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void close()
    {
        if (::close(std::exchange(fd_, -1)) != 0)
            fail();
    }

private:
    int fd_;
};

struct stat statOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail();
    return st;
}

// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
qsizetype readAt(int fd, char* data, qsizetype size, off_t offset)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), offset + done);
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            fail();
        done += std::max<ssize_t>(n, 0);
    }
    return done;
}

void writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            fail();
        done += std::max<ssize_t>(n, 0);
    }
}

// Cuts the file at the first byte 26 of its last 128 bytes, so the new line takes its place.
void cutAtEndOfText(int fd)
{
    const off_t size = statOf(fd).st_size;
    const off_t from = std::max<off_t>(0, size - cutWindow);
    char tail[cutWindow];
    const qsizetype n = readAt(fd, tail, size - from, from);
    const char* mark = std::find(tail, tail + n, endOfText);
    if (mark != tail + n && ::ftruncate(fd, from + (mark - tail)) != 0)
        fail();
}

// Splits a file into lines, reading it in blocks.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd), buffer_(64 * 1024, Qt::Uninitialized) {}

    // The next line, or nothing at the end of the text.
    std::optional<QByteArray> next()
    {
        const int first = peek();
        if (first < 0 || first == endOfText)
            return std::nullopt;
        QByteArray line;
        while (peek() >= 0) {
            const char* begin = buffer_.constData() + pos_;
            const char* stop = buffer_.constData() + end_;
            const char* hit = std::find_if(begin, stop, [](char c) { return c == '\r' || c == endOfText; });
            line.append(begin, hit - begin);
            pos_ += hit - begin;
            if (hit == stop)
                continue;
            if (*hit == '\r') {
                ++pos_;
                if (peek() == '\n')
                    ++pos_;
            }
            break; // a byte 26 stays unread, so the text ends there
        }
        return line;
    }

private:
    // The next byte without taking it, or -1 at the physical end of the file.
    int peek()
    {
        while (pos_ == end_) {
            const ssize_t n = ::read(fd_, buffer_.data(), size_t(buffer_.size()));
            if (n == 0)
                return -1;
            if (n < 0 && errno != EINTR)
                fail();
            pos_ = 0;
            end_ = std::max<ssize_t>(n, 0);
        }
        return static_cast<unsigned char>(buffer_[pos_]);
    }

    int fd_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qsizetype end_ = 0;
};

} // namespace

QString recordLine(const QString& name, qint32 score, qint32 years)
{
    QString shown = name.isEmpty() ? QStringLiteral("Неизвестный") : name;
    for (QChar& c : shown) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    }
    // One pass of arg(), so a "%1" in the name stays as typed.
    return QStringLiteral("%1 - %2 очков за %3 лет").arg(shown, QString::number(score), QString::number(years));
}

void appendRecord(const QString& path, const QString& line)
{
    File file(path, O_RDWR | O_CREAT | O_APPEND);
    if (!file.isOpen() || ::flock(file.fd(), LOCK_EX | LOCK_NB) != 0)
        fail();
    cutAtEndOfText(file.fd());
    writeAll(file.fd(), toCp1251(line) + "\r\n");
    // A device such as /dev/null has nothing to flush and says EINVAL.
    if (::fsync(file.fd()) != 0 && errno != EINVAL)
        fail();
    file.close();
}

bool readRecords(const QString& path, const std::function<void(int, const QString&)>& place)
{
    File file(path, O_RDONLY);
    if (!file.isOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        fail();
    }
    if (S_ISDIR(statOf(file.fd()).st_mode))
        return false;
    LineReader reader(file.fd());
    for (int i = 0; const std::optional<QByteArray> line = reader.next(); ++i)
        place(i, fromCp1251(*line));
    file.close();
    return true;
}

} // namespace halloffame
