/*
 * Turns key events into straight-key and paddle contact changes, and turns bindings into text and
 * back. sideOf() tells left from right through a small table of modifier keysyms and key codes.
 * KeyboardKeys matches a stroke against its three bindings, and its down_ flags (one per Contact)
 * drop repeated presses and stray releases and let releaseAll() open what is still closed. The
 * text form uses Qt's meta-enum key names with an optional side suffix.
 */
#include "keying/KeyboardKeys.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <Qt>

namespace ditmora::keying {

namespace {

struct SidedKey {
    std::uint32_t leftKeysym;
    std::uint32_t rightKeysym;
    std::uint32_t leftKeycode;  // X11 key code: evdev code + 8
    std::uint32_t rightKeycode;
};

constexpr SidedKey kShift{0xffe1, 0xffe2, 50, 62};
constexpr SidedKey kControl{0xffe3, 0xffe4, 37, 105};
constexpr SidedKey kAlt{0xffe9, 0xffea, 64, 108};
constexpr SidedKey kSuper{0xffeb, 0xffec, 133, 134};
// Its key codes are 0, so a Meta key is recognised only by its keysym.
constexpr SidedKey kMeta{0xffe7, 0xffe8, 0, 0};

const SidedKey* sidedKey(std::uint32_t keysym, std::uint32_t keycode)
{
    for (const SidedKey* k : {&kShift, &kControl, &kAlt, &kSuper, &kMeta}) {
        // A keysym, when present, decides alone; the key code is looked at only when the keysym is
        // absent.
        if (keysym != 0 && (keysym == k->leftKeysym || keysym == k->rightKeysym))
            return k;
        if (keysym == 0 && keycode != 0 && (keycode == k->leftKeycode || keycode == k->rightKeycode))
            return k;
    }
    return nullptr;
}

bool fits(const KeyBinding& binding, const KeyStroke& stroke, KeySide side)
{
    if (binding.qtKey == 0 || binding.qtKey != stroke.qtKey)
        return false;
    // An unsided binding, or a stroke whose side is unknown, matches either key.
    return binding.side == KeySide::Either || side == KeySide::Either || side == binding.side;
}

std::size_t slot(Contact c)
{
    // Contact values index down_ directly, so the enum must keep Straight, Dit, Dah as 0, 1, 2.
    return static_cast<std::size_t>(c);
}

}  // namespace

KeySide sideOf(const KeyStroke& stroke)
{
    const SidedKey* k = sidedKey(stroke.nativeVirtualKey, stroke.nativeScanCode);
    if (!k)
        return KeySide::Either;
    if (stroke.nativeVirtualKey != 0)
        return stroke.nativeVirtualKey == k->leftKeysym ? KeySide::Left : KeySide::Right;
    return stroke.nativeScanCode == k->leftKeycode ? KeySide::Left : KeySide::Right;
}

void KeyboardKeys::setBindings(const KeyBindings& bindings)
{
    bindings_ = bindings;
    // New bindings forget the contact states, so a release of a key pressed under the old bindings
    // gives nothing.
    down_ = {};
}

std::optional<Contact> KeyboardKeys::contactOf(const KeyStroke& stroke) const
{
    const KeySide side = sideOf(stroke);
    if (fits(bindings_.straight, stroke, side))
        return Contact::Straight;
    if (fits(bindings_.dit, stroke, side))
        return Contact::Dit;
    if (fits(bindings_.dah, stroke, side))
        return Contact::Dah;
    return std::nullopt;
}

std::optional<ContactChange> KeyboardKeys::map(const KeyStroke& stroke)
{
    if (stroke.autoRepeat)
        return std::nullopt;
    const std::optional<Contact> contact = contactOf(stroke);
    if (!contact)
        return std::nullopt;
    bool& down = down_[slot(*contact)];
    if (down == stroke.press)
        return std::nullopt;
    down = stroke.press;
    return ContactChange{*contact, stroke.press, stroke.frame};
}

void KeyboardKeys::releaseAll(std::int64_t frame, std::vector<ContactChange>& changes)
{
    for (Contact c : {Contact::Straight, Contact::Dit, Contact::Dah}) {
        if (down_[slot(c)]) {
            down_[slot(c)] = false;
            // Every release is stamped with the one given frame.
            changes.push_back({c, false, frame});
        }
    }
}

std::string bindingText(const KeyBinding& binding)
{
    const char* name = QMetaEnum::fromType<Qt::Key>().valueToKey(binding.qtKey);
    // A value Qt has no name for gives an empty string.
    if (!name)
        return {};
    std::string text = name;
    if (binding.side == KeySide::Left)
        text += ":left";
    else if (binding.side == KeySide::Right)
        text += ":right";
    return text;
}

std::optional<KeyBinding> parseBinding(const std::string& text)
{
    std::string name = text;
    KeyBinding binding;
    // Only the first colon splits: "Key_Control:left" gives the name "Key_Control" and side Left,
    // while any suffix other than left or right rejects the whole text.
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
        name = text.substr(0, colon);
        const std::string side = text.substr(colon + 1);
        if (side == "left")
            binding.side = KeySide::Left;
        else if (side == "right")
            binding.side = KeySide::Right;
        else
            return std::nullopt;
    }
    if (name.rfind("Key_", 0) != 0)
        return std::nullopt;
    bool ok = false;
    const int key = QMetaEnum::fromType<Qt::Key>().keyToValue(name.c_str(), &ok);
    if (!ok || key == Qt::Key_unknown)
        return std::nullopt;
    binding.qtKey = key;
    // Only the modifier keys have sides.
    const bool sided =
        key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta;
    // A side on a key that is not a modifier, such as "Key_Space:left", is rejected.
    if (binding.side != KeySide::Either && !sided)
        return std::nullopt;
    return binding;
}

std::string bindingLabel(const KeyBinding& binding)
{
    std::string name;
    switch (binding.qtKey) {
    case Qt::Key_Control: name = "Ctrl"; break;
    case Qt::Key_Shift: name = "Shift"; break;
    case Qt::Key_Alt: name = "Alt"; break;
    case Qt::Key_Meta: name = "Meta"; break;
    default: {
        std::string text = bindingText({binding.qtKey, KeySide::Either});
        // Other keys drop the Key_ prefix, so Key_Space becomes Space; a key with no name gives an
        // empty label.
        name = text.rfind("Key_", 0) == 0 ? text.substr(4) : text;
    }
    }
    const QString key = QString::fromStdString(name);
    // Sided labels go through Qt translation in the KeyboardKeys context; an unsided name is
    // returned untranslated.
    if (binding.side == KeySide::Left)
        return QCoreApplication::translate("KeyboardKeys", "Left %1").arg(key).toStdString();
    if (binding.side == KeySide::Right)
        return QCoreApplication::translate("KeyboardKeys", "Right %1").arg(key).toStdString();
    return name;
}

}  // namespace ditmora::keying
