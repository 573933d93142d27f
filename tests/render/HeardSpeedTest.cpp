// The standard timing dialog states the effective speed the main window's
// players will be heard at: the one set, unless Separation adds word pauses.
#include "practice/TimingDialog.h"
#include "morse/Timing.h"

#include <QLabel>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ditmora;

TEST(HeardSpeed, SeparationOneLeavesTheEffectiveSpeedAsSet)
{
    EXPECT_DOUBLE_EQ(morse::heardEffectiveWpm(15, 25, 1), 15);
    EXPECT_DOUBLE_EQ(morse::heardEffectiveWpm(15, 25, 0), 15);
    // Two steps above 1 at 25 WPM: 14 units of 48 ms on every 4 s word.
    EXPECT_NEAR(morse::heardEffectiveWpm(15, 25, 3), 60.0 / (4.0 + 14 * 0.048), 1e-9);
    // The classic keying's word space is made of Separation; standard keying's is not.
    EXPECT_EQ(morse::separationPauseMs(48, false, 1, false), 7 * 48);
    EXPECT_EQ(morse::separationPauseMs(48, false, 1, true), 0);
    EXPECT_EQ(morse::separationPauseMs(48, false, 3, true), 14 * 48);
    EXPECT_EQ(morse::separationPauseMs(48, true, 3, true), 6 * 48);
}

TEST(HeardSpeed, TheDialogStatesIt)
{
    QWidget window;
    auto* speed = new QSpinBox(&window);
    speed->setObjectName("SpinEditSpeed");
    speed->setRange(5, 45);
    speed->setValue(25);
    auto* separation = new QSpinBox(&window);
    separation->setObjectName("SpinEditSeparation");
    separation->setValue(1);

    morse::StandardChoice choice;
    choice.effectiveWpm = 15;
    {
        course::TimingDialog dialog(choice, &window);
        EXPECT_EQ(dialog.LabelHeardSpeed->text(), "Heard at 25 WPM characters, 15 WPM effective.");
        dialog.SpinEffectiveWpm->setValue(18);
        EXPECT_EQ(dialog.LabelHeardSpeed->text(), "Heard at 25 WPM characters, 18 WPM effective.");
        EXPECT_FALSE(dialog.LabelHeardSpeed->accessibleName().isEmpty());
    }
    separation->setValue(3);
    course::TimingDialog dialog(choice, &window);
    EXPECT_EQ(dialog.LabelHeardSpeed->text(),
              "Heard at 25 WPM characters, 12.8 WPM effective: Separation 3 adds a pause to every word.");
}
