#include "keying/SendingText.h"

#include <algorithm>
#include <random>
#include <vector>

#include "course/GroupGenerator.h"
#include "course/KochOrder.h"
#include "morse/MorseTable.h"
#include "morse/StandardSynth.h"
#include "player/Vocabulary.h"

namespace ditmora::keying {

namespace {

bool hasCode(char ch)
{
    return morse::elementCount(morse::morseWord(morse::morseCode(ch))) > 0;
}

// Words that are only Morse characters: the common words and rig and antenna
// names, and the abbreviations.
std::vector<std::string_view> wordList()
{
    std::vector<std::string_view> words;
    auto add = [&](std::string_view w) {
        if (!w.empty() && std::all_of(w.begin(), w.end(), hasCode))
            words.push_back(w);
    };
    for (std::size_t i = 0; i < 21 && i < player::ConjTable.size(); ++i)  // before the word endings
        add(player::ConjTable[i]);
    for (std::string_view w : player::AbvTable)
        add(w);
    return words;
}

std::string drawn(const std::vector<std::string_view>& from, int count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::string text;
    for (int i = 0; i < count && !from.empty(); ++i) {
        if (!text.empty())
            text += ' ';
        text += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    }
    return text;
}

}  // namespace

std::string sendableText(std::string_view typed)
{
    std::string text;
    bool space = false;
    for (char ch : typed) {
        if (text.size() >= kMaxOwnText)
            break;
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            space = !text.empty();
            continue;
        }
        if (!hasCode(ch))
            continue;
        if (space)
            text += ' ';
        space = false;
        text += static_cast<char>(morse::morseCode(ch));
    }
    return text;
}

std::string sendingText(const TextChoice& choice, std::uint32_t seed)
{
    const int count = std::clamp(choice.count, TextChoice::kMinCount, TextChoice::kMaxCount);
    switch (choice.source) {
    case TextSource::KochLesson: {
        const course::KochOrder order = course::builtInOrder(course::OrderKind::Lcwo);
        const int lesson = order.clampLesson(choice.lesson);
        course::GroupGenerator groups(order.lessonCharacters(lesson), order.newCharacters(lesson), {}, seed);
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (text.empty() ? "" : " ") + groups.nextGroup();
        return text;
    }
    case TextSource::Words:
        return drawn(wordList(), count, seed);
    case TextSource::CallSigns:
        return drawn({player::CallTable.begin(), player::CallTable.end()}, count, seed);
    case TextSource::Own:
        break;
    }
    return sendableText(choice.own);
}

std::string sourceName(const TextChoice& choice)
{
    switch (choice.source) {
    case TextSource::KochLesson:
        return "Koch lesson " +
               std::to_string(course::builtInOrder(course::OrderKind::Lcwo).clampLesson(choice.lesson));
    case TextSource::Words:
        return "Words";
    case TextSource::CallSigns:
        return "Call signs";
    case TextSource::Own:
        break;
    }
    return "Own text";
}

}  // namespace ditmora::keying
