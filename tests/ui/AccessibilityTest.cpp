// What a screen reader and a keyboard user find in each window: names for every
// control and result, a Tab chain that reaches every control and nothing hidden,
// the window's keys, and the announcements of changing values.
#include "ui/Lifecycle.h"
#include "audio/AudioEngine.h"
#include "player/FlowFixture.h"
#include "support/AccessibleCheck.h"
#include "support/TestSupport.h"
#include "ui/Accessibility.h"
#include "ui/ExampleServer.h"
#include "ui/FormMain.h"
#include "ui/FrmInfo.h"
#include "ui/FrmUpdate.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ditmora;

namespace {

using test::withServer;

// Gives an empty name when Qt has no accessible interface, so a check fails by comparison rather
// than by a null dereference.
QString nameOf(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Every test gets the fixture's main window `form`.
class AccessibilityTest : public test::FlowFixture {};

TEST_F(AccessibilityTest, MainWindowInEachModeNamesEveryControlAndTabReachesThemAll)
{
    SCOPED_TRACE("plain window");
    test::expectAccessible(form.get());
    // Each source button changes which controls are shown, so every state is checked on its own.
    for (QRadioButton* source : {form->RadioButtonSeqTest, form->RadioButtonFile}) {
        SCOPED_TRACE(source->objectName().toStdString());
        source->setChecked(true);
        test::expectAccessible(form.get());
    }
    // The random test goes back on before the next cases, so they start from the plain window.
    form->RadioButtonRndTest->setChecked(true);
    {
        SCOPED_TRACE("self test");
        form->ToggleSelfTest->click();
        test::expectAccessible(form.get());
        // The second click turns the self test off again, so the custom manager case does not also
        // carry self-test controls.
        form->ToggleSelfTest->click();
    }
    {
        SCOPED_TRACE("custom manager");
        form->ChkCustom->setChecked(true);
        // Without this the check below would say nothing about the custom controls, since hidden
        // controls are not judged.
        ASSERT_TRUE(form->GroupBoxCusContainer->isVisible());
        test::expectAccessible(form.get());
    }
}

TEST_F(AccessibilityTest, TabRunsColumnByColumnTopToBottom)
{
    const QStringList chain = test::tabChain(form.get());
    const QStringList expectedInOrder{"SpinEditSpeed", "SpinEditRpt", "SpinEditSeparation", "EditText",
                                      "BtnPlayText",   "ChkLtr",      "SpinEditGroupLen",   "BtnPlaySelected",
                                      "TrackBarStraight", "TrackBarVolume", "ColorBtnFont", "ChkDitDah",
                                      "ToggleSelfTest", "BtnExit"};
    // Starting at -1 lets a first control at index 0 pass; a name missing from the chain gives
    // indexOf -1 and fails.
    int at = -1;
    for (const QString& name : expectedInOrder) {
        const int next = chain.indexOf(name);
        EXPECT_GT(next, at) << name.toStdString() << " out of order in " << chain.join(' ').toStdString();
        // Taking the maximum keeps `at` from moving back after a failure, so one misplaced control
        // does not make every later one fail too.
        at = std::max(at, next);
    }
}

TEST_F(AccessibilityTest, ControlsAndResultAreasReadAsWhatTheyAre)
{
    struct Case {
        QWidget* control;
        const char* name;
    };
    // Result areas read as a label plus their current text, e.g. "Score: " followed by "0/0".
    const Case cases[] = {
        {form->SpinEditSpeed, "Wpm"},
        {form->SpinEditRpt, "Repeat"},
        {form->SpinEditSeparation, "Separation"},
        {form->SpinEditQRN, "QRN noise level"},
        {form->SpinEditGroupLen, "Group length"},
        {form->imgHeadP1, "Output device: loudspeaker"},
        {form->ColorBtnFont, "Font colour"},
        {form->BtnPlayText, "Play text"},
        {form->EditSelfTest, "Answer"},
        {form->PanelScore, "Score: 0/0"},
        {form->PanelTestResult, "Result: Ready?"},
        {form->LabelStatus, "Status: Ready"},
        {form->StaticTextShow, "Display: Ditmora"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameOf(c.control), c.name) << c.control->objectName().toStdString();
    // A control keyed by the window says its key where a screen reader reads the
    // tooltip, and keeps the tooltip the program gave it.
    QAccessibleInterface* play = QAccessible::queryAccessibleInterface(form->BtnPlayText);
    // The window's key is appended in parentheses to the description, while the tooltip itself
    // stays as set.
    EXPECT_EQ(play->text(QAccessible::Description), "Play the typed text (F5)");
    EXPECT_EQ(form->BtnPlayText->toolTip(), "Play the typed text");
    // The key follows a tooltip set later too, so it is added when the description is read, not
    // stored once.
    form->ToggleSelfTest->setToolTip("Something else");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->ToggleSelfTest)->text(QAccessible::Description),
              "Something else (F8)");
}

// Qt passes events on only where the platform has an accessibility bridge: not
// offscreen. scripts/atspi-check.sh runs this test on X with the bus.
TEST_F(AccessibilityTest, ChangingValuesAndResultsAreAnnounced)
{
    test::AccessibleEventLog log;
    // The log only sees events on a platform with a bridge; elsewhere the test is skipped rather
    // than failed.
    if (!log.active())
        GTEST_SKIP() << "no accessibility bridge on this platform";
    form->SpinEditSpeed->setValue(30);
    form->TrackBarVolume->setValue(form->TrackBarVolume->value() + 1);
    form->PanelScore->setText("1/1");
    form->LabelStatus->setText("Playing");
    form->PanelTestResult->setText("Correct!");
    // Any one of these event types counts as the spin box announcing its new value.
    const auto valueOrText = {QAccessible::ValueChanged, QAccessible::TextUpdated, QAccessible::TextInserted,
                              QAccessible::TextRemoved};
    EXPECT_TRUE(log.saw(form->SpinEditSpeed, valueOrText));
    EXPECT_TRUE(log.saw(form->TrackBarVolume, {QAccessible::ValueChanged}));
    for (QWidget* result : std::initializer_list<QWidget*>{form->PanelScore, form->LabelStatus, form->PanelTestResult})
        EXPECT_TRUE(log.saw(result, {QAccessible::NameChanged})) << result->objectName().toStdString();
    // The name is read after the change, so it carries the new text.
    EXPECT_EQ(nameOf(form->LabelStatus), "Status: Playing");
}

TEST_F(AccessibilityTest, FunctionKeysPressTheMainActionsAndEscapeStops)
{
    form->activateWindow();
    // Key clicks need the window active, or focus and shortcuts would not reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->EditText->setText("PARIS PARIS PARIS");
    form->EditText->setFocus();
    // Typed into the text field, letters stay text; F5 plays it.
    QTest::keyClicks(form->EditText, " E");
    EXPECT_EQ(form->EditText->text(), "PARIS PARIS PARIS E");
    bool sawPlaying = false;
    // Fires 50 ms into the run: a stop button that is enabled shows the run is playing, and Escape
    // then ends it so that F5 returns.
    test::later(50, [&] {
        sawPlaying = form->btnStop->isEnabled();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(form->EditText, Qt::Key_F5);  // returns when the run ends
    EXPECT_TRUE(sawPlaying);
    // Stop is disabled once the run has wound down, within up to 5 seconds.
    EXPECT_TRUE(test::waitUntil([&] { return !form->btnStop->isEnabled(); }, 5000));
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");

    // F8 switches the self test on and off; focus is never lost on the way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    EXPECT_TRUE(form->ToggleSelfTest->isChecked());
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    EXPECT_FALSE(form->ToggleSelfTest->isChecked());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Focus must stay inside the main window, not pass to another window.
    EXPECT_EQ(QApplication::focusWidget()->window(), form.get());
}

TEST_F(AccessibilityTest, EveryWindowKeyIsListedWithAControlThatExists)
{
    // Each listed key must name a control that the window really has, and must not be empty.
    for (const ui::KeyBinding& k : ui::mainWindowKeys()) {
        EXPECT_NE(form->findChild<QWidget*>(k.control), nullptr) << k.control;
        EXPECT_FALSE(k.key.isEmpty()) << k.control;
    }
}

TEST(DialogAccessibilityTest, AboutDialogLinksAndButtonsAreNamedAndReachable)
{
    // withServer fills every link, so every link line is shown and judged.
    ui::FrmInfo dialog(withServer());
    dialog.show();
    test::expectAccessible(&dialog);
    // The web site label must read as a link, not as plain text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.LblWebSite)->role(), QAccessible::Link);
    EXPECT_EQ(nameOf(dialog.ImageDonate), "Please support my job thank you");
}

TEST(DialogAccessibilityTest, AboutLinkOpensFromTheKeyboard)
{
    ui::FrmInfo dialog(withServer());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.LblTelegram->setFocus();
    // Return on the focused link label works as a click would.
    QTest::keyClick(dialog.LblTelegram, Qt::Key_Return);
    // The link opens (quietly, nothing handles it here) and the dialog closes.
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DialogAccessibilityTest, UpdateDialogIsNamedAndReachable)
{
    audio::AudioEngine engine;
    // FrmUpdate takes an audio engine, so one is opened before the dialog is built.
    engine.open(-1);
    ui::FrmUpdate dialog(withServer(), engine);
    dialog.show();
    test::expectAccessible(&dialog);
}

}  // namespace
