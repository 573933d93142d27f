#pragma once

#include <QByteArray>
#include <QString>

namespace ditmora::player {

// The bytes the player walks: a text in capitals (by the user's locale) as UTF-8,
// made a piece at a time as the walk reaches it. The text itself is shared, not
// copied, so playing a file of tens of megabytes adds one piece to memory, and
// the first character sounds without the whole text being converted first.
// The bytes are those of QLocale().toUpper(text).toUtf8(); a piece never ends
// inside a character outside the Basic Multilingual Plane.
class CapitalBytes {
public:
    static constexpr qsizetype kPieceChars = 4096;

    explicit CapitalBytes(const QString& text, qsizetype pieceChars = kPieceChars);

    bool atEnd() const { return at_ >= piece_.size() && from_ >= text_.size(); }
    // The next byte; only when !atEnd(). atEnd() right after it says whether it
    // was the last one.
    unsigned char next();

private:
    void fill();

    QString text_;
    qsizetype pieceChars_;
    qsizetype from_ = 0;  // the first character of the text not yet in a piece
    QByteArray piece_;
    qsizetype at_ = 0;  // the next byte of the piece
};

}  // namespace ditmora::player
