/*
 * Splits judged columns into display lines of at most width columns. Lines break only at sent
 * spaces, so a group stays whole unless it alone is wider than a line. Spaces at the start of a
 * line are skipped.
 */
#include "course/JudgedLines.h"

#include <algorithm>

namespace ditmora::course {

namespace {

bool groupBreak(const AlignedColumn& column)
{
    return column.sent == U' ';
}

}  // namespace

// With width 5 over "KM UR ESA", the first line is columns 0 to 5 ("KM UR"), and the next starts
// at E once the space is skipped.
std::vector<JudgedLine> judgedLines(const std::vector<AlignedColumn>& columns, std::size_t width)
{
    width = std::max<std::size_t>(width, 1);
    std::vector<JudgedLine> lines;
    std::size_t from = 0;
    const std::size_t n = columns.size();
    while (from < n) {
        while (from < n && groupBreak(columns[from]))
            ++from;
        if (from == n)
            break;
        std::size_t to = from;      // end of the last whole group that fits
        std::size_t scan = from;
        while (scan < n) {
            std::size_t groupEnd = scan;
            while (groupEnd < n && !groupBreak(columns[groupEnd]))
                ++groupEnd;
            if (groupEnd - from > width)
                break;
            to = groupEnd;
            scan = groupEnd;
            while (scan < n && groupBreak(columns[scan]))
                ++scan;
            // Stopping once the scan reaches the width keeps the spaces after the last group out
            // of the line.
            if (scan == n || scan - from >= width)
                break;
        }
        if (to == from)
            to = from + width;  // one group longer than a line: cut where the line ends
        lines.push_back({from, to});
        from = to;
    }
    return lines;
}

}  // namespace ditmora::course
