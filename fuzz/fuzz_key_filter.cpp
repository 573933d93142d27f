// The typed-text box's key filter, for any key, modifiers and text a keyboard
// (or an input method) may deliver. Besides "no crash": a key that passes
// without being a shortcut types only characters the box may hold.
#include "ui/TextKeyFilter.h"
#include "player/TextRules.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ditmora::player;
using namespace ditmora::ui;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: Qt's own teardown at exit is not what is fuzzed here.
    static auto* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    std::uint32_t key = 0;
    std::uint32_t mods = 0;
    std::memcpy(&key, data, 4);
    std::memcpy(&mods, data + 4, 4);
    const auto modifiers = Qt::KeyboardModifiers::fromInt(int(mods & Qt::KeyboardModifierMask));
    const QString text(reinterpret_cast<const QChar*>(data + 8), qsizetype((size - 8) / 2));

    const QKeyEvent press(QEvent::KeyPress, int(key), modifiers, text);
    const bool passes = textKeyPasses(press);

    // As the event reports them: a press of a modifier key itself flips its own bit.
    const Qt::KeyboardModifiers reported = press.modifiers();
    const bool shortcut = (reported & (Qt::ControlModifier | Qt::MetaModifier)) && !(reported & Qt::AltModifier);
    if (passes && !shortcut) {
        for (QChar c : text) {
            const char16_t code = c.unicode();
            if (!(code < 32 || code == 127 || TextKeyAllowed(code)))
                std::abort();
        }
    }
    return 0;
}
