#include "player/LoadedText.h"

namespace ditmora::player {

namespace {

// The memo starts a new paragraph at these; in the shown text they become line
// separators, so that no file can make more paragraphs than the packing allows.
void keepParagraphsOurs(QString& shown, qsizetype from)
{
    for (qsizetype i = from; i < shown.size(); ++i) {
        const char16_t c = shown.at(i).unicode();
        if (c == u'\r' || c == QChar::ParagraphSeparator)
            shown[i] = QChar::LineSeparator;
        else if (c == 0xFDD0 || c == 0xFDD1)  // the document's own frame marks
            shown[i] = QChar::ReplacementCharacter;
    }
}

}  // namespace

void LoadedText::clear(qsizetype expectedChars)
{
    text_ = QString();
    text_.reserve(expectedChars);
    hasRows_ = false;
    paragraphLength_ = 0;
}

QString LoadedText::append(const QList<TextRow>& rows)
{
    QString shown;
    for (const TextRow& row : rows) {
        const QString upper = row.text.toUpper();
        if (hasRows_) {
            if (!row.continuation)
                text_ += QLatin1Char('\n');
            if (paragraphLength_ >= kParagraphChars) {
                shown += QLatin1Char('\n');
                paragraphLength_ = 0;
            } else if (!row.continuation) {
                shown += QChar(QChar::LineSeparator);
                ++paragraphLength_;
            }
        }
        hasRows_ = true;
        text_ += upper;
        const qsizetype from = shown.size();
        shown += upper;
        keepParagraphsOurs(shown, from);
        paragraphLength_ += upper.size();
    }
    return shown;
}

}  // namespace ditmora::player
