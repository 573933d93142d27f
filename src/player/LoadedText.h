#pragma once

#include "player/TextFileReader.h"

#include <QString>

namespace ditmora::player {

// The loaded text file twice over: as the player plays it and as the memo shows
// it.
//
// The player's text is the file's lines in capitals joined by line breaks,
// exactly. The memo's text is for the eye only. A memo lays out a whole
// paragraph at a time and keeps some hundred bytes for each one, so a file of
// one huge line, or of millions of empty ones, would stall the window or fill
// the memory; the shown text therefore packs the rows into paragraphs of a
// bounded length, with a line separator between the lines inside a paragraph.
// A long line shows broken where a paragraph ends; what is played is not.
class LoadedText {
public:
    // A paragraph of the memo is closed once it is this long (so it stays below
    // this plus one row).
    static constexpr qsizetype kParagraphChars = 4096;

    // Empties it; room for about `expectedChars` is set aside, so that a large
    // file does not make the text move in memory again and again as it grows.
    void clear(qsizetype expectedChars = 0);
    // Adds the rows (in capitals) and returns the text that shows them, to be
    // appended to the memo.
    QString append(const QList<TextRow>& rows);

    const QString& text() const { return text_; }

private:
    QString text_;
    bool hasRows_ = false;
    qsizetype paragraphLength_ = 0;
};

}  // namespace ditmora::player
