#include "widgets/ItemCaption.h"

namespace ditmora::ui {

QString boundedItemCaption(const QString& caption, qsizetype maxChars)
{
    if (caption.size() <= maxChars)
        return caption;
    qsizetype cut = maxChars;
    if (cut > 0 && caption.at(cut - 1).isHighSurrogate())
        --cut;
    // An odd run of ampersands before the cut ends in half of a doubled one.
    qsizetype ampersands = 0;
    while (ampersands < cut && caption.at(cut - 1 - ampersands) == QLatin1Char('&'))
        ++ampersands;
    if (ampersands % 2 == 1)
        --cut;
    return caption.left(cut) + QChar(0x2026);
}

}  // namespace ditmora::ui
