// A check group's item caption: short ones as they are, long ones cut without
// breaking an escaped ampersand or a character in two.
#include "widgets/ItemCaption.h"

#include <gtest/gtest.h>

using ditmora::ui::boundedItemCaption;

namespace {

TEST(ItemCaption, LongCaptionsAreCutWholeCharactersAndAmpersandsKept)
{
    const QString ellipsis(QChar(0x2026));
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // U+1D11E, two UTF-16 units
    struct Case {
        const char* what;
        QString caption;
        qsizetype max;
        QString expected;
    };
    const Case cases[] = {
        {"short stays", "QRL?", 6, "QRL?"},
        {"exactly the limit stays", "ABCDEF", 6, "ABCDEF"},
        {"one over is cut", "ABCDEFG", 6, "ABCDEF" + ellipsis},
        {"a doubled ampersand is not split", "ABCDE&&X", 6, "ABCDE" + ellipsis},
        {"two whole ampersands stay", "ABCD&&XY", 6, "ABCD&&" + ellipsis},
        {"a surrogate pair is not split", "ABCDE" + clef + "Z", 6, "ABCDE" + ellipsis},
        {"a surrogate pair that fits stays", "ABCD" + clef + "Z", 6, "ABCD" + clef + ellipsis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundedItemCaption(c.caption, c.max), c.expected) << c.what;

    const QString huge(100 * 1024, QLatin1Char('W'));
    EXPECT_EQ(boundedItemCaption(huge).size(), ditmora::ui::kMaxItemCaptionChars + 1);
}

}  // namespace
