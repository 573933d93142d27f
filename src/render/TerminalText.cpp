/*
 * Escapes text for one terminal line by walking it a byte at a time. ASCII controls get short or
 * hex escapes, and multi-byte runs are checked as UTF-8 and kept only when they are valid and are
 * neither a C1 control nor a line or paragraph separator.
 */
#include "render/TerminalText.h"

#include <cstdio>

namespace ditmora::render {

namespace {

void hex(std::string& out, unsigned char byte)
{
    char text[5];
    // Four characters plus the terminator fill the buffer, so byte 0x1F becomes \x1F.
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    out += text;
}

// The length of the valid UTF-8 sequence at `at`, 0 if there is none.
std::size_t sequenceLength(std::string_view s, std::size_t at, unsigned* codePoint)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(at);
    std::size_t n = 0;
    unsigned cp = 0;
    unsigned min = 0;
    // Leads below C2 would only start overlong two-byte forms, and leads above F4 pass U+10FFFF,
    // so both fail here. For example, C3 A9 gives n 2 and cp 3, then (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + n > s.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(at + i) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(at + i) & 0x3F);
    }
    // The minimum rejects overlong forms, so E0 80 80 decodes to 0, which is below 0x800 and
    // fails. Surrogates are not code points and fail too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    *codePoint = cp;
    return n;
}

}  // namespace

std::string oneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else if (c == 0x1B)
                out += "\\e";
            else if (c < 0x20 || c == 0x7F)
                hex(out, c);
            else
                out += char(c);
            ++i;
            continue;
        }
        unsigned cp = 0;
        const std::size_t n = sequenceLength(text, i, &cp);
        // C1 controls (U+0080..U+009F, CSI among them) and the line and
        // paragraph separators act on a terminal or break a line.
        if (n == 0 || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) {
            // An invalid byte is escaped alone and the scan resumes at the next byte, so one bad
            // byte cannot swallow valid text after it.
            for (std::size_t k = 0; k < (n == 0 ? 1 : n); ++k)
                hex(out, static_cast<unsigned char>(text[i + k]));
            i += n == 0 ? 1 : n;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace ditmora::render
