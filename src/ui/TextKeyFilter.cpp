#include "ui/TextKeyFilter.h"

#include "player/TextRules.h"

#include <QKeyEvent>

namespace ditmora::ui {

bool textKeyPasses(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.isEmpty())
        return true;  // arrows, Home/End, function keys, lone modifiers
    const Qt::KeyboardModifiers mods = key.modifiers();
    // Shortcuts (Ctrl+C/V/A/Z...) pass; AltGr may come as Ctrl+Alt and types
    // characters, so that one is filtered like a plain key.
    if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
        return true;
    for (QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 32 || code == 127)
            continue;  // Backspace, Delete, Enter, Tab, Escape: editing, not typing
        if (!player::TextKeyAllowed(code))
            return false;
    }
    return true;
}

}  // namespace ditmora::ui
