#pragma once

#include "player/ItemSink.h"
#include "player/TextRules.h"

#include <string>
#include <string_view>
#include <vector>

namespace ditmora::player {

// A text word by word, as "Split file" plays it: each word an item, played and
// answered in turn. The text comes a piece at a time, so a book is never held
// whole.
class WordScript {
public:
    explicit WordScript(ItemSink& sink) : sink_(sink) {}

    // A piece of a line, UTF-8; `lineEnds` when the line ends with it.
    void feed(std::string_view piece, bool lineEnds);

private:
    ItemSink& sink_;
    WordSplitter splitter_;
    std::vector<std::string> words_;
};

}  // namespace ditmora::player
