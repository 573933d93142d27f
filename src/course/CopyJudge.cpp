#include "course/CopyJudge.h"

#include "stats/HistoryFiguresAccuracy.h"

#include <algorithm>
#include <cstdint>

namespace ditmora::course {

namespace {

char32_t folded(char32_t ch)
{
    return (ch >= U'a' && ch <= U'z') ? ch - U'a' + U'A' : ch;
}

bool isBreak(char32_t ch)
{
    return ch == U' ' || ch == U'\t' || ch == U'\n' || ch == U'\r';
}

std::u32string withoutBreaks(const std::u32string& s)
{
    std::u32string out;
    out.reserve(s.size());
    for (const char32_t ch : s)
        if (!isBreak(ch))
            out += folded(ch);
    return out;
}

enum Step : std::uint8_t { Diagonal, Miss, Extra };

}  // namespace

std::size_t alignedCopyLimit(std::size_t sentCount)
{
    return 2 * sentCount + 64;
}

Judgement judgeCopy(const std::u32string& sentText, const std::u32string& copyText)
{
    const std::u32string sent = withoutBreaks(sentText);
    const std::u32string fullCopy = withoutBreaks(copyText);
    const std::u32string copy = fullCopy.substr(0, std::min(fullCopy.size(), alignedCopyLimit(sent.size())));
    Judgement j;
    const std::size_t n = sent.size();
    const std::size_t m = copy.size();

    // Edit distance with a step table for the way back; two rows of costs.
    std::vector<std::uint8_t> step((n + 1) * (m + 1));
    std::vector<std::uint32_t> prev(m + 1), cur(m + 1);
    for (std::size_t k = 0; k <= m; ++k) {
        prev[k] = static_cast<std::uint32_t>(k);
        step[k] = Extra;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        cur[0] = static_cast<std::uint32_t>(i);
        step[i * (m + 1)] = Miss;
        for (std::size_t k = 1; k <= m; ++k) {
            const std::uint32_t diagonal = prev[k - 1] + (sent[i - 1] == copy[k - 1] ? 0 : 1);
            const std::uint32_t miss = prev[k] + 1;
            const std::uint32_t extra = cur[k - 1] + 1;
            // Ties prefer a match or a mistake, then a miss: a sent character is
            // credited with what was typed where it was typed.
            std::uint32_t best = diagonal;
            Step s = Diagonal;
            if (miss < best) {
                best = miss;
                s = Miss;
            }
            if (extra < best) {
                best = extra;
                s = Extra;
            }
            cur[k] = best;
            step[i * (m + 1) + k] = s;
        }
        std::swap(prev, cur);
    }

    // Walk back from the end, then reverse.
    std::vector<AlignedColumn> columns;
    std::size_t i = n, k = m;
    while (i > 0 || k > 0) {
        const auto s = static_cast<Step>(step[i * (m + 1) + k]);
        if (i > 0 && k > 0 && s == Diagonal) {
            columns.push_back({sent[i - 1], copy[k - 1]});
            --i;
            --k;
        } else if (i > 0 && (s == Miss || k == 0)) {
            columns.push_back({sent[i - 1], 0});
            --i;
        } else {
            columns.push_back({0, copy[k - 1]});
            --k;
        }
    }
    std::reverse(columns.begin(), columns.end());
    for (std::size_t r = m; r < fullCopy.size(); ++r)
        columns.push_back({0, fullCopy[r]});

    // Verdicts, and the display with the sent text's group breaks put back.
    std::size_t sentIndex = 0;
    std::size_t rawIndex = 0;  // position in sentText
    for (const AlignedColumn& column : columns) {
        if (column.extra()) {
            ++j.extra;
            j.columns.push_back(column);
            continue;
        }
        // Group breaks in the sent text before this character.
        bool broke = false;
        while (rawIndex < sentText.size() && isBreak(sentText[rawIndex])) {
            ++rawIndex;
            broke = true;
        }
        if (broke && !j.columns.empty())
            j.columns.push_back({U' ', U' '});
        ++rawIndex;
        ++sentIndex;
        SentCharacter c;
        c.sent = column.sent;
        c.typed = column.typed;
        if (column.typed == 0)
            c.verdict = Verdict::Missed;
        else if (column.typed == column.sent)
            c.verdict = Verdict::Copied;
        else
            c.verdict = Verdict::Mistaken;
        if (c.verdict == Verdict::Copied)
            ++j.copied;
        j.characters.push_back(c);
        j.columns.push_back(column);
    }
    j.accuracy = 100.0 * stats::accuracyOf(static_cast<long long>(j.copied), static_cast<long long>(j.characters.size()),
                                           static_cast<long long>(j.extra));
    return j;
}

std::vector<Trouble> mostMissed(const Judgement& judgement, std::size_t count)
{
    std::vector<Trouble> all;
    for (const SentCharacter& c : judgement.characters) {
        auto it = std::find_if(all.begin(), all.end(), [&](const Trouble& t) { return t.character == c.sent; });
        if (it == all.end()) {
            all.push_back({c.sent, 0, 0});
            it = all.end() - 1;
        }
        ++it->sent;
        if (c.verdict != Verdict::Copied)
            ++it->misses;
    }
    all.erase(std::remove_if(all.begin(), all.end(), [](const Trouble& t) { return t.misses == 0; }), all.end());
    std::stable_sort(all.begin(), all.end(), [](const Trouble& a, const Trouble& b) { return a.misses > b.misses; });
    if (all.size() > count)
        all.resize(count);
    return all;
}

}  // namespace ditmora::course
