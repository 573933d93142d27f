#pragma once

#include "course/CopyJudge.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace ditmora::course {

// One line of the judged text: the columns [from, to) of a judgement, shown as
// the sent row over the typed row.
struct JudgedLine {
    std::size_t from = 0;
    std::size_t to = 0;
};

// Breaks the aligned columns into lines of at most `width` columns, between
// groups, so that a group is never split and the typed row under it stays under
// it. The group break where a line ends is left out; only a group wider than a
// whole line is cut inside.
std::vector<JudgedLine> judgedLines(const std::vector<AlignedColumn>& columns, std::size_t width);

// Whose colours the faults are shown in: the program's own, or (on a
// high-contrast desktop) the desktop's text colour, where only the marks tell
// the faults apart.
enum class FaultColours { Own, Desktop };

// The judged text as rich text for a field `width` columns wide: each line the
// sent row over the typed row, faults coloured and marked. What was typed is
// escaped, so markup typed into the copy shows as typed.
QString judgedTextHtml(const Judgement& judgement, std::size_t width, FaultColours colours);

}  // namespace ditmora::course
