#include "player/CapitalBytes.h"

#include <QLocale>

#include <algorithm>

namespace ditmora::player {

CapitalBytes::CapitalBytes(const QString& text, qsizetype pieceChars)
    : text_(text), pieceChars_(std::max<qsizetype>(2, pieceChars))
{
    fill();
}

unsigned char CapitalBytes::next()
{
    const auto byte = static_cast<unsigned char>(piece_.at(at_++));
    if (at_ >= piece_.size())
        fill();
    return byte;
}

void CapitalBytes::fill()
{
    piece_.clear();
    at_ = 0;
    const QLocale locale;
    // A character never grows to nothing in capitals, so one pass fills a piece
    // unless the text is over.
    while (piece_.isEmpty() && from_ < text_.size()) {
        qsizetype length = std::min(pieceChars_, text_.size() - from_);
        if (from_ + length < text_.size() && text_.at(from_ + length - 1).isHighSurrogate())
            --length;  // keep a surrogate pair in one piece
        piece_ = locale.toUpper(text_.mid(from_, length)).toUtf8();
        from_ += length;
    }
}

}  // namespace ditmora::player
