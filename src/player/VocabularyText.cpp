#include "player/Vocabulary.h"

#include <QCoreApplication>

namespace ditmora::player {

std::string meaningInUserLanguage(std::string_view meaning)
{
    if (meaning.empty())
        return {};
    // The tables' texts are marked for the template under this context.
    return QCoreApplication::translate("Vocabulary", std::string(meaning).c_str()).toStdString();
}

}  // namespace ditmora::player
