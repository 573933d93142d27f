#include "keying/KeyRepeat.h"
#include "keying/KeyboardKeys.h"
#include "keying/KeyingSettings.h"
#include "settings/IniFile.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::keying;

namespace {

KeyStroke stroke(int key, bool press, std::uint32_t keysym = 0, std::uint32_t keycode = 0, bool repeat = false)
{
    KeyStroke s;
    s.qtKey = key;
    s.nativeVirtualKey = keysym;
    s.nativeScanCode = keycode;
    s.press = press;
    s.autoRepeat = repeat;
    s.frame = 77;
    return s;
}

}  // namespace

TEST(KeyboardKeys, DefaultKeysMapToTheirContacts)
{
    struct Case {
        KeyStroke in;
        std::optional<Contact> contact;
    };
    const Case cases[] = {
        {stroke(Qt::Key_Space, true), Contact::Straight},
        {stroke(Qt::Key_Control, true, 0xffe3), Contact::Dit},      // Control_L keysym
        {stroke(Qt::Key_Control, true, 0xffe4), Contact::Dah},      // Control_R keysym
        {stroke(Qt::Key_Control, true, 0, 37), Contact::Dit},       // X11 key codes only
        {stroke(Qt::Key_Control, true, 0, 105), Contact::Dah},
        {stroke(Qt::Key_Control, true), Contact::Dit},              // side unknown: the first that fits
        {stroke(Qt::Key_A, true), std::nullopt},
        {stroke(Qt::Key_Shift, true, 0xffe1), std::nullopt},
    };
    for (const Case& c : cases) {
        KeyboardKeys keys;
        EXPECT_EQ(keys.contactOf(c.in), c.contact) << c.in.qtKey << " " << c.in.nativeVirtualKey;
    }
}

// A held key is one closure: auto-repeat and a second press give nothing, and
// a release of a key not down neither.
TEST(KeyboardKeys, HeldKeyIsOneClosure)
{
    KeyboardKeys keys;
    EXPECT_FALSE(keys.map(stroke(Qt::Key_Space, false)));
    const auto press = keys.map(stroke(Qt::Key_Space, true));
    ASSERT_TRUE(press);
    EXPECT_EQ(press->contact, Contact::Straight);
    EXPECT_TRUE(press->closed);
    EXPECT_EQ(press->frame, 77);
    EXPECT_FALSE(keys.map(stroke(Qt::Key_Space, true, 0, 0, true)));
    EXPECT_FALSE(keys.map(stroke(Qt::Key_Space, true)));
    const auto release = keys.map(stroke(Qt::Key_Space, false));
    ASSERT_TRUE(release);
    EXPECT_FALSE(release->closed);

    keys.map(stroke(Qt::Key_Control, true, 0xffe4));
    std::vector<ContactChange> opened;
    keys.releaseAll(90, opened);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].contact, Contact::Dah);
    EXPECT_EQ(opened[0].frame, 90);
}

// The fields of a real key event, read by strokeOf().
TEST(KeyboardKeys, StrokeOfReadsTheEvent)
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 105, 0xffe4, 0, QString(), true);
    event.setTimestamp(987654);
    const KeyStroke s = strokeOf(event, true, 1234);
    EXPECT_EQ(s.timestamp, 987654u);
    EXPECT_EQ(s.qtKey, Qt::Key_Control);
    EXPECT_EQ(s.nativeScanCode, 105u);
    EXPECT_EQ(s.nativeVirtualKey, 0xffe4u);
    EXPECT_TRUE(s.autoRepeat);
    EXPECT_EQ(s.frame, 1234);
    EXPECT_EQ(sideOf(s), KeySide::Right);
}

// A held key as X sends it: release and press pairs of one timestamp, some
// not marked as auto-repeat. They never open the contact; a release of its own
// (another timestamp, or no press after it) does, and so does any other key
// coming first. A mark too short to repeat is let go at once.
TEST(KeyRepeat, ReleaseAndPressOfOneTimestampAreAutoRepeat)
{
    auto at = [](bool press, std::int64_t frame, std::uint64_t ms, int key = Qt::Key_Space) {
        KeyStroke s;
        s.qtKey = key;
        s.press = press;
        s.frame = frame;
        s.timestamp = ms;
        return s;
    };
    KeyRepeat repeat;
    KeyboardKeys keys;
    std::vector<KeyStroke> out;
    std::vector<ContactChange> contacts;
    auto feed = [&](const KeyStroke& s) {
        repeat.stroke(s, out);
        for (const KeyStroke& o : out) {
            if (const auto c = keys.map(o))
                contacts.push_back(*c);
        }
        out.clear();
    };
    feed(at(true, 0, 1000));
    // Repeats from 500 ms on, every 33 ms.
    for (int i = 0; i < 60; ++i) {
        const std::uint64_t ms = 1500 + 33 * i;
        const std::int64_t frame = static_cast<std::int64_t>(ms - 1000) * 22050 / 1000;
        feed(at(false, frame, ms));
        feed(at(true, frame + 40, ms));
    }
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(contacts[0].closed);
    EXPECT_FALSE(repeat.holding());
    // The real release: held back until the wait is over, then let go.
    feed(at(false, 70000, 4200));
    EXPECT_TRUE(repeat.holding());
    EXPECT_EQ(contacts.size(), 1u);
    repeat.expire(out);
    feed(at(true, 90000, 5000));  // a new mark starts (the release goes first)
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_FALSE(contacts[1].closed);
    EXPECT_EQ(contacts[1].frame, 70000);
    EXPECT_TRUE(contacts[2].closed);

    // A short mark (a dit at 20 WPM) is let go at once, whatever follows.
    feed(at(false, 90000 + 1323, 5060));
    ASSERT_EQ(contacts.size(), 4u);
    EXPECT_FALSE(repeat.holding());
    // A long one held back, then another key: the release goes first.
    feed(at(true, 100000, 6000));
    feed(at(false, 110000, 6450));
    EXPECT_TRUE(repeat.holding());
    feed(at(true, 110100, 6451, Qt::Key_Control));
    ASSERT_EQ(contacts.size(), 7u);
    EXPECT_FALSE(contacts[5].closed);
    EXPECT_EQ(contacts[6].contact, Contact::Dit);
    // A press of another timestamp is a new mark, not a repeat.
    feed(at(false, 130000, 7000, Qt::Key_Control));
    feed(at(true, 130050, 7001, Qt::Key_Control));
    EXPECT_EQ(contacts.size(), 9u);
}

TEST(KeyboardKeys, BindingTextRoundTrips)
{
    for (const KeyBinding b : {KeyBinding{Qt::Key_Space, KeySide::Either}, KeyBinding{Qt::Key_Control, KeySide::Left},
                               KeyBinding{Qt::Key_Alt, KeySide::Right}, KeyBinding{Qt::Key_Period, KeySide::Either}}) {
        EXPECT_EQ(parseBinding(bindingText(b)), b) << bindingText(b);
    }
    EXPECT_EQ(bindingText({Qt::Key_Control, KeySide::Right}), "Key_Control:right");
    EXPECT_EQ(bindingLabel({Qt::Key_Control, KeySide::Left}), "Left Ctrl");
    EXPECT_EQ(bindingLabel({Qt::Key_Space, KeySide::Either}), "Space");
    for (const char* bad : {"", "Space", "Key_Nothing", "Key_Space:left", "Key_Control:middle", "Key_unknown"})
        EXPECT_FALSE(parseBinding(bad)) << bad;
}

TEST(KeyingSettings, RoundTripThroughTheIniText)
{
    KeyingSettings k;
    k.mode = KeyerMode::IambicA;
    k.wpm = 35;
    k.weight = 60;
    k.ditMemory = false;
    k.dahMemory = true;
    k.debounceMs = 12;
    k.stuckSeconds = 30;
    k.sidetoneBlockFrames = 128;
    k.keys.straight = {Qt::Key_Return, KeySide::Either};
    k.keys.dit = {Qt::Key_Shift, KeySide::Left};
    k.keys.dah = {Qt::Key_Shift, KeySide::Right};
    k.serialPort = "ttyUSB0";
    settings::IniFile ini;
    ini.loadData("[Main]\nKept=yes\n");
    writeKeyingSettings(ini, k);
    settings::IniFile again;
    again.loadData(ini.text());
    EXPECT_EQ(readKeyingSettings(again), k);
    EXPECT_EQ(again.value("Main", "Kept"), "yes");
}

// Every bad value falls back to its own default; the good ones beside it stay.
TEST(KeyingSettings, GarbageFallsBackOneValueAtATime)
{
    const KeyingSettings d;
    struct Case {
        const char* lines;
        KeyingSettings expected;
    };
    auto with = [&](auto change) {
        KeyingSettings k = d;
        change(k);
        return k;
    };
    const Case cases[] = {
        {"Mode=straight", with([](KeyingSettings& k) { k.mode = KeyerMode::Straight; })},
        {"Mode=iambic-c", d},
        {"Wpm=4", d},
        {"Wpm=61", d},
        {"Wpm=60", with([](KeyingSettings& k) { k.wpm = 60; })},
        {"Wpm=20.5", d},
        {"Weight=80", d},
        {"DebounceMs=-1", d},
        {"DebounceMs=0", with([](KeyingSettings& k) { k.debounceMs = 0; })},
        {"DebounceMs=51", d},
        {"StuckKeySeconds=1", d},
        {"StuckKeySeconds=abc", d},
        {"SidetoneBlockFrames=64", with([](KeyingSettings& k) { k.sidetoneBlockFrames = 64; })},
        // Only the sizes offered: an odd one would put the output's timing off.
        {"SidetoneBlockFrames=100", d},
        {"SidetoneBlockFrames=4096", d},
        {"DitMemory=maybe", d},
        {"DitKey=Key_Banana", d},
        // The paddles on one key would send both at once.
        {"DitKey=Key_Control:right", d},
        {"SerialPort=../../etc/passwd", d},
        {"SerialPort=ttyS0\nWpm=25", with([](KeyingSettings& k) {
             k.serialPort = "ttyS0";
             k.wpm = 25;
         })},
    };
    for (const Case& c : cases) {
        settings::IniFile ini;
        ini.loadData(std::string("[Sending]\n") + c.lines + "\n");
        EXPECT_EQ(readKeyingSettings(ini), c.expected) << c.lines;
    }
}
