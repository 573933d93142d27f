#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace ditmora::player {

// A piece of a text file as the reader hands it out: a whole line, or a part of
// a line too long to handle in one go (a file of a single 20 MB line).
struct TextRow {
    QString text;
    // True when this row carries on the line of the row before it.
    bool continuation = false;

    bool operator==(const TextRow&) const = default;
};

// Reads a user's text file a bounded amount at a time, so that the window stays
// alive between batches whatever the file's shape.
//
// Only a regular file is read: a pipe, a device or a socket would block or never
// end. The file is opened without blocking and checked before anything is read,
// and no more than kSizeLimit bytes are ever taken from it.
//
// A line ends at LF; a CR before it is dropped, so CRLF files read like LF ones.
// Each row is decoded as UTF-8; a row that is not valid UTF-8 is taken as
// Latin-1, the likeliest encoding of an older Western text file. A line is cut
// into rows of at most kMaxRowBytes bytes, never inside a UTF-8 sequence.
class TextFileReader {
public:
    static constexpr qint64 kSizeLimit = qint64(64) * 1024 * 1024;
    static constexpr qsizetype kMaxRowBytes = 4096;

    TextFileReader() = default;
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // False when the file cannot be read (missing, not a regular file, too big,
    // no permission); errorString() tells why.
    bool open(const QString& path);

    // Appends rows until about maxBytes of the file have been taken. Returns true
    // while more may follow; false at the end of the file or on an error (see
    // failed()).
    bool readRows(qint64 maxBytes, QList<TextRow>& rows);

    // The file's size when it was opened.
    qint64 size() const { return size_; }
    bool failed() const { return failed_; }
    QString errorString() const { return error_; }

    // A row's bytes as text. The byte-order mark is dropped only at the start of
    // a line, where an editor puts it.
    static QString decodeRow(QByteArrayView bytes, bool lineStart = true);

private:
    bool fill();
    void fail(const QString& reason);
    void close();
    void takeRow(qsizetype length, qsizetype skip, bool endsLine, QList<TextRow>& rows);

    int fd_ = -1;
    QByteArray buffer_;
    qsizetype pos_ = 0;    // first byte of buffer_ not yet handed out
    qint64 taken_ = 0;     // bytes read from the file so far
    qint64 size_ = 0;
    bool eof_ = false;
    bool midLine_ = false; // the next row carries on a line
    bool failed_ = false;
    QString error_;
};

}  // namespace ditmora::player
