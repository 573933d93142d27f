// Presses of the play buttons while something plays, through the real window:
// a press replaces the running playback instead of starting inside it, so the
// stack stays flat however fast the presses come, and the last press plays.
#include "FlowFixture.h"

#include "support/LabelSampler.h"

#include <algorithm>
#include <cstdint>

using namespace ditmora;

namespace {

class NestedPressFlow : public test::FlowFixture {};

}  // namespace

TEST_F(NestedPressFlow, PressesHeldDownOnPlayTextKeepTheStackFlatAndTheLastOnePlays)
{
    // Like a key held on the button: one press per turn of the event loop, each
    // arriving inside whatever plays at that moment.
    constexpr int kPresses = 100;
    form->SpinEditSeparation->setValue(0);
    form->EditText->setText("TTTTTTTTTTTT");
    test::LabelSampler shown(form->StaticTextShow);
    int presses = 0;
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;
    QTimer repeat;
    QObject::connect(&repeat, &QTimer::timeout, [&] {
        // The frame's own address: a sanitizer may keep locals elsewhere.
        const auto at = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
        if (++presses == kPresses) {
            repeat.stop();
            form->EditText->setText("E");
        }
        form->BtnPlayText->click();
    });
    when([&] { return !shown.seen().isEmpty(); }, [&] { repeat.start(1); });

    form->BtnPlayText->click();  // returns once the last press has played

    EXPECT_EQ(presses, kPresses);
    // Each nested run used to take well over a kilobyte of stack, so 100 of
    // them would spread these addresses over a hundred kilobytes and more.
    EXPECT_LT(highest - lowest, 64u * 1024u);
    ASSERT_FALSE(shown.seen().isEmpty());
    EXPECT_EQ(shown.seen().constLast(), "E");
    EXPECT_EQ(shown.seen().count("E"), 1);
    EXPECT_TRUE(form->StopRequested);
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
    EXPECT_FALSE(form->btnStop->isEnabled());
}

TEST_F(NestedPressFlow, TheLastPressDecidesWhatPlays)
{
    struct Case {
        const char* name;
        bool stopAfterPlaySet;
        bool setPlays;
    };
    const Case cases[] = {
        {"Play set pressed while a text plays", false, true},
        {"Stop pressed after it, before the text has unwound", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        checkRandomOnly({form->ChkLtr});
        form->EditText->setText("PARIS PARIS PARIS PARIS");
        test::LabelSampler status(form->LabelStatus);
        test::LabelSampler shown(form->StaticTextShow);
        when([&] { return !shown.seen().isEmpty(); }, [&] {
            form->BtnPlaySelected->click();
            if (c.stopAfterPlaySet)
                form->btnStop->click();
        });
        stopWhen([&] { return status.seen().contains("Now Playing Random") && shown.seen().size() >= 3; });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] { form->btnStop->click(); });
        watchdog.start(kWatchdogMs);

        form->BtnPlayText->click();

        EXPECT_TRUE(watchdog.isActive()) << "ended by itself or by the test's stop";
        EXPECT_EQ(status.seen().contains("Now Playing Random"), c.setPlays);
        EXPECT_TRUE(form->StopRequested);
        EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
    }
}
