#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ditmora::course {

enum class Verdict {
    Copied,    // typed as sent
    Missed,    // nothing typed for it
    Mistaken,  // something else typed in its place
};

// One sent character and what became of it.
struct SentCharacter {
    char32_t sent = 0;
    char32_t typed = 0;  // what was typed instead (Mistaken), or the same (Copied); 0 when missed
    Verdict verdict = Verdict::Missed;
};

// One column of the aligned display: a sent character over what was typed, or an
// extra typed character under nothing (sent == 0), or a group break (both ' ').
struct AlignedColumn {
    char32_t sent = 0;
    char32_t typed = 0;
    bool extra() const { return sent == 0; }
};

struct Judgement {
    std::vector<SentCharacter> characters;  // one per sent character, in order
    std::vector<AlignedColumn> columns;     // sent and copy side by side, group breaks kept
    std::size_t extra = 0;                  // typed characters that match nothing sent
    std::size_t copied = 0;
    // Copied over sent plus extra: typing more than was sent never scores better.
    double accuracy = 0.0;  // percent, 0..100
};

// Aligns the copy with what was sent by the least number of edits (a missed, an
// extra or a wrong character each cost one), so one slip costs one character,
// not everything after it. Spaces are group breaks and are not judged; letters
// are compared without regard to case. Copies far longer than the text are judged
// on their first part, the rest counted as extra, so any paste finishes at once.
Judgement judgeCopy(const std::u32string& sent, const std::u32string& copy);

// How much of a copy takes part in the alignment, for a text of `sentCount`
// characters (the rest is extra by definition).
std::size_t alignedCopyLimit(std::size_t sentCount);

// The sent characters most often not copied (missed or mistaken), the worst
// first, at most `count`; ties in the order they were first sent.
struct Trouble {
    char32_t character = 0;
    int misses = 0;
    int sent = 0;
};
std::vector<Trouble> mostMissed(const Judgement& judgement, std::size_t count);

}  // namespace ditmora::course
