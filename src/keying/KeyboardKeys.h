#pragma once

#include "keying/KeySource.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ditmora::keying {

// Which of a pair of modifier keys (Ctrl, Shift, Alt, Super) a binding means.
// Qt reports both Ctrl keys as Qt::Key_Control; only the native key code tells
// them apart.
enum class KeySide : std::uint8_t { Either, Left, Right };

struct KeyBinding {
    int qtKey = 0;  // a Qt::Key value; 0 = not bound
    KeySide side = KeySide::Either;

    bool operator==(const KeyBinding&) const = default;
};

// A key event as the window sees it, without the toolkit type: fill it from a
// QKeyEvent with strokeOf() below.
struct KeyStroke {
    int qtKey = 0;
    std::uint32_t nativeScanCode = 0;
    std::uint32_t nativeVirtualKey = 0;  // the X11 keysym on X11 and Wayland
    bool autoRepeat = false;
    bool press = true;
    std::int64_t frame = 0;       // the engine's sample clock when the event arrived
    std::uint64_t timestamp = 0;  // the window system's time of the event (ms); 0 unknown
};

template <class Event>
KeyStroke strokeOf(const Event& event, bool press, std::int64_t frame)
{
    KeyStroke s;
    s.qtKey = event.key();
    s.nativeScanCode = event.nativeScanCode();
    s.nativeVirtualKey = event.nativeVirtualKey();
    s.autoRepeat = event.isAutoRepeat();
    s.press = press;
    s.frame = frame;
    s.timestamp = event.timestamp();
    return s;
}

// Left or right, from the keysym or, where there is none, from the X11 key code
// (evdev + 8). Either when the event does not say (offscreen, synthetic events).
KeySide sideOf(const KeyStroke& stroke);

// The keyboard as a key: one key is the straight key, two are the paddles.
struct KeyBindings {
    KeyBinding straight{0x20, KeySide::Either};           // Space
    KeyBinding dit{0x01000021, KeySide::Left};            // Left Ctrl
    KeyBinding dah{0x01000021, KeySide::Right};           // Right Ctrl

    bool operator==(const KeyBindings&) const = default;
};

// Maps key presses and releases to contact changes. Auto-repeat presses, a
// second press of a key already down and a release of a key not down give
// nothing, so a held key is one closure however long it is held.
class KeyboardKeys {
public:
    explicit KeyboardKeys(KeyBindings bindings = {}) : bindings_(bindings) {}

    void setBindings(const KeyBindings& bindings);
    const KeyBindings& bindings() const { return bindings_; }

    std::optional<ContactChange> map(const KeyStroke& stroke);
    // Which contact a key means, if any. A Ctrl whose side the event does not
    // tell is taken as the first binding it fits (straight, dit, dah).
    std::optional<Contact> contactOf(const KeyStroke& stroke) const;
    // Opens every closed contact (focus lost: the release will never come).
    void releaseAll(std::int64_t frame, std::vector<ContactChange>& changes);

private:
    KeyBindings bindings_;
    std::array<bool, 3> down_{};
};

// "Key_Space", "Key_Control:left": the Qt key name with an optional side, as
// the settings file keeps it. Unknown names give nothing.
std::string bindingText(const KeyBinding& binding);
std::optional<KeyBinding> parseBinding(const std::string& text);
// For the window: "Space", "Left Ctrl".
std::string bindingLabel(const KeyBinding& binding);

}  // namespace ditmora::keying
