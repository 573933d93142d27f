#include "player/SpokenSentence.h"

#include "player/Vocabulary.h"

namespace ditmora::player {

namespace {

constexpr bool isNamedCode(int ch)
{
    return ch >= 33 && ch <= 90;
}

QString nameOf(int ch)
{
    const std::string_view name = spokenName(ch);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

}  // namespace

QString characterName(int ch)
{
    return isNamedCode(ch) ? nameOf(ch) : QString();
}

QString namesSentence(const QByteArray& upper)
{
    QString sentence;
    for (const char c : upper) {
        const int ch = static_cast<unsigned char>(c);
        if (isNamedCode(ch))
            sentence += nameOf(ch) + QLatin1Char(' ');
    }
    return sentence;
}

}  // namespace ditmora::player
