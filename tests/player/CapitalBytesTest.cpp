// The player's bytes of a text, made piece by piece: exactly the bytes of the
// whole text in capitals, wherever the pieces are cut.
#include "player/CapitalBytes.h"

#include <QLocale>
#include <gtest/gtest.h>

using ditmora::player::CapitalBytes;

namespace {

QByteArray walk(const QString& text, qsizetype pieceChars, int* lastSeenAt = nullptr)
{
    CapitalBytes bytes(text, pieceChars);
    QByteArray out;
    while (!bytes.atEnd()) {
        out += char(bytes.next());
        if (bytes.atEnd() && lastSeenAt)
            *lastSeenAt = int(out.size());
    }
    return out;
}

TEST(CapitalBytes, EveryPieceSizeGivesTheBytesOfTheWholeTextInCapitals)
{
    const QString texts[] = {
        "",
        "a",
        "cq cq de qx7rtv pse k",
        QString::fromUtf8("stra\xC3\x9F" "e"),                      // sharp s grows to SS
        QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 ok"),  // accents and a character outside the BMP
        QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"),
        QString("line one\nline two\r\n"),
    };
    for (const QString& text : texts) {
        const QByteArray expected = QLocale().toUpper(text).toUtf8();
        for (qsizetype piece : {2, 3, 4, 5, 7, 4096}) {
            int lastAt = -1;
            EXPECT_EQ(walk(text, piece, &lastAt), expected) << text.toStdString() << " in pieces of " << piece;
            // atEnd() turns true right after the last byte, and only then.
            EXPECT_EQ(lastAt, expected.isEmpty() ? -1 : int(expected.size())) << text.toStdString();
        }
    }
}

}  // namespace
