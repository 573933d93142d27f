/*
 * Splits each fed piece into words, then plays and answers them one at a time, stopping as soon as
 * the sink reports a stop.
 */
#include "player/WordScript.h"

namespace ditmora::player {

void WordScript::feed(std::string_view piece, bool lineEnds)
{
    words_.clear();
    splitter_.feed(piece, words_);
    if (lineEnds)
        splitter_.finish(words_);
    for (const std::string& word : words_) {
        sink_.breathe();
        if (sink_.stopped())
            return;
        const QString text = QString::fromStdString(word);
        sink_.playText(text);
        sink_.answer(text);
    }
}

}  // namespace ditmora::player
