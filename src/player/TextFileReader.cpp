#include "player/TextFileReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ditmora::player {

namespace {

// Bytes asked of the file per read.
constexpr qsizetype kReadChunk = 64 * 1024;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString notRegular()
{
    return QCoreApplication::translate("TextFileReader", "not a regular file");
}

QString tooBig()
{
    return QCoreApplication::translate("TextFileReader", "the file is larger than %1 MiB").arg(TextFileReader::kSizeLimit / (1024 * 1024));
}

bool isUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where to cut a line that has no end within the first `limit` bytes: after the
// last space of the second half if there is one (only the memo's rows show the
// cut), never inside a UTF-8 sequence.
qsizetype cutPoint(const char* begin, qsizetype limit)
{
    qsizetype cut = limit;
    for (int back = 0; back < 3 && cut > 1 && isUtf8Continuation(begin[cut]); ++back)
        --cut;
    for (qsizetype i = cut - 1; i >= limit / 2; --i) {
        if (begin[i] == ' ')
            return i + 1;
    }
    return cut;
}

}  // namespace

TextFileReader::~TextFileReader()
{
    close();
}

void TextFileReader::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void TextFileReader::fail(const QString& reason)
{
    failed_ = true;
    error_ = reason;
    close();
}

bool TextFileReader::open(const QString& path)
{
    close();
    buffer_.clear();
    pos_ = 0;
    taken_ = 0;
    size_ = 0;
    eof_ = false;
    midLine_ = false;
    failed_ = false;
    error_.clear();

    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a named pipe waits until someone writes to it.
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        const int error = errno;
        // A socket cannot be opened at all; say what it is rather than "no such
        // device".
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            fail(notRegular());
        else
            fail(systemReason(error));
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(systemReason(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(notRegular());
        return false;
    }
    if (st.st_size > kSizeLimit) {
        fail(tooBig());
        return false;
    }
    size_ = st.st_size;
    return true;
}

bool TextFileReader::fill()
{
    buffer_.remove(0, pos_);
    pos_ = 0;
    const qsizetype kept = buffer_.size();
    buffer_.resize(kept + kReadChunk);
    ssize_t got = 0;
    do {
        got = ::read(fd_, buffer_.data() + kept, size_t(kReadChunk));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        const int error = errno;
        buffer_.resize(kept);
        fail(systemReason(error));
        return false;
    }
    buffer_.resize(kept + got);
    eof_ = got == 0;
    taken_ += got;
    // The size was checked at the start; this catches a file that grows while it
    // is read.
    if (taken_ > kSizeLimit) {
        fail(tooBig());
        return false;
    }
    return true;
}

void TextFileReader::takeRow(qsizetype length, qsizetype skip, bool endsLine, QList<TextRow>& rows)
{
    QByteArrayView bytes(buffer_.constData() + pos_, length);
    if (endsLine && bytes.endsWith('\r'))
        bytes.chop(1);
    rows.append({decodeRow(bytes, !midLine_), midLine_});
    midLine_ = !endsLine;
    pos_ += length + skip;
}

bool TextFileReader::readRows(qint64 maxBytes, QList<TextRow>& rows)
{
    if (fd_ < 0)
        return false;
    qint64 handed = 0;
    while (handed < maxBytes) {
        const char* begin = buffer_.constData() + pos_;
        const qsizetype available = buffer_.size() - pos_;
        // A row of the full length may still be followed by its line end.
        const qsizetype window = std::min(available, kMaxRowBytes + 1);
        if (const void* lf = std::memchr(begin, '\n', size_t(window))) {
            const qsizetype length = static_cast<const char*>(lf) - begin;
            takeRow(length, 1, true, rows);
            handed += length + 1;
        } else if (available > kMaxRowBytes) {
            const qsizetype length = cutPoint(begin, kMaxRowBytes);
            takeRow(length, 0, false, rows);
            handed += length;
        } else if (!eof_) {
            if (!fill())
                return false;
        } else {
            // The last line has no line end.
            if (available > 0)
                takeRow(available, 0, true, rows);
            close();
            return false;
        }
    }
    return true;
}

QString TextFileReader::decodeRow(QByteArrayView bytes, bool lineStart)
{
    // Stateless: a multi-byte sequence cut off at the end of the row is an error
    // too, not something to wait for (rows are cut between sequences).
    QStringConverter::Flags flags = QStringConverter::Flag::Stateless;
    if (!lineStart)
        flags |= QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder utf8(QStringConverter::Utf8, flags);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

}  // namespace ditmora::player
