#pragma once

#include "render/RenderSource.h"

#include <cstdint>

namespace ditmora::render {

// A typed text: "Play text", or word by word with an answer after each word.
class TextScript : public RenderScript {
public:
    TextScript(QString text, bool wordByWord, bool asSet);
    bool play(ItemRenderer& renderer, QString* error) override;
    double progress(std::int64_t frames) const override;

private:
    QString text_;
    bool wordByWord_;
    bool asSet_;
    qsizetype done_ = 0;  // characters of the text played so far
};

// A text file as the set player plays it: the whole text as one item, or word
// by word. It is read a piece at a time, never held whole, so a book renders
// in the memory of a page.
class FileScript : public RenderScript {
public:
    FileScript(QString path, bool wordByWord);
    bool play(ItemRenderer& renderer, QString* error) override;
    double progress(std::int64_t frames) const override;

private:
    bool playWhole(ItemRenderer& renderer, QString* error);
    bool playWords(ItemRenderer& renderer, QString* error);

    QString path_;
    bool wordByWord_;
    qint64 size_ = 0;
    qint64 read_ = 0;     // bytes of the file taken in this pass
    int passes_ = 1;      // how often the file is read (the repeats of a whole text)
    int pass_ = 0;
};

}  // namespace ditmora::render
