// The character display and the view options, through the real window.
#include "audio/AudioEngine.h"
#include "common/VersionString.h"
#include "player/ItemPlayer.h"
#include "support/TestSupport.h"
#include "ui/Display.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace ditmora;

namespace {

// Builds a real main window on an opened engine, sized 862x520 with a 260-pixel panel, which the
// expected font sizes depend on.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        form->resize(862, 520);
        ASSERT_TRUE(test::showStarted(*form));
        // Showing can change the size, so it is set again afterwards; the wait then lets the
        // layout settle at a 520 window and a 260 panel.
        form->resize(862, 520);
        test::waitUntil([&] { return form->height() == 520 && form->PanelMain->height() == 260; }, 5000);
        // A high speed keeps the runs that later tests play short.
        form->SpinEditSpeed->setValue(45);
    }

    ui::Display& display() { return *form->display; }
    QColor background(QWidget* w) { return w->palette().color(QPalette::Window); }
    QColor foreground(QWidget* w) { return w->palette().color(QPalette::WindowText); }

    // Sends a synthetic press, by default, at the widget's centre straight to the widget, with no
    // need for the window to be active.
    void click(QWidget* w, QEvent::Type type = QEvent::MouseButtonPress)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
};

}  // namespace

TEST_F(DisplayTest, FontSizeFollowsTheSpaceAboveThePanel)
{
    ASSERT_EQ(form->height(), 520);
    struct Case {
        const char* text;
        int ch;
        bool whole;
        int panel;
        int points;
    } cases[] = {
        {"E", 'E', false, 260, 156},     // round(260 x 60 / 100)
        {"PARIS", 'P', true, 260, 84},   // round(16900 / 200) = 84.5, ties to even
        {"E", 'E', false, 1, 311},       // full screen: round(519 x 0.6) = 311.4
    };
    for (const Case& c : cases) {
        // The display's space is the window height less the panel: 520 - 260 = 260 gives 156
        // points, and a 1-pixel panel leaves 519, giving 311.
        display().setPanelHeight(c.panel);
        display().showCharacter(c.text, int(strlen(c.text)), c.ch, c.whole);
        EXPECT_EQ(form->StaticTextShow->font().pointSize(), c.points) << c.text << " panel " << c.panel;
        // A whole-text run shows the text, otherwise only the character `ch`.
        EXPECT_EQ(form->StaticTextShow->text(), c.whole ? QString(c.text) : QString(QChar(c.ch)));
    }
}

TEST_F(DisplayTest, HiddenTextWithSynestheticColoursFillsTheDisplay)
{
    // The caption is set first so the test can show that hidden text leaves it unchanged.
    form->StaticTextShow->setText("keep");
    form->ChkSynesthetic->setChecked(true);
    form->ChkHideText->setChecked(true);

    display().showCharacter("E", 1, 'E', false);
    // All three lines take E's table colour as their background, with black text on it.
    for (QWidget* line : {static_cast<QWidget*>(form->StaticTextShow), static_cast<QWidget*>(form->StaticTextDitDah),
                          static_cast<QWidget*>(form->StaticDescText)}) {
        EXPECT_EQ(background(line), toQColor(0x7CFC00));
        EXPECT_EQ(foreground(line), QColor(Qt::black));
    }
    EXPECT_EQ(form->StaticTextShow->text(), "keep") << "hidden text leaves the caption alone";

    // Code 32, a space, has no colour in the table, so the display goes black.
    display().showCharacter("E E", 3, 32, false);
    EXPECT_EQ(background(form->StaticTextShow), QColor(Qt::black));

    // Synesthetic off again: the chosen colours come back at once.
    form->ChkSynesthetic->setChecked(false);
    // The colour buttons' own choices come back without another character being shown.
    EXPECT_EQ(background(form->StaticTextShow), toQColor(form->ColorBtnBackG->color()));
    EXPECT_EQ(foreground(form->StaticTextShow), toQColor(form->ColorBtnFont->color()));
    EXPECT_TRUE(form->ColorBtnFont->isEnabled());
}

TEST_F(DisplayTest, VisibleTextUsesTheCharactersColourOnBlack)
{
    form->ChkSynesthetic->setChecked(true);
    // The colour buttons are disabled while synesthetic colours choose the colours.
    EXPECT_FALSE(form->ColorBtnFont->isEnabled());
    EXPECT_FALSE(form->ColorBtnBackG->isEnabled());
    display().showCharacter("R", 1, 'R', false);
    EXPECT_EQ(foreground(form->StaticTextShow), toQColor(0x00FF00));
    EXPECT_EQ(background(form->StaticTextShow), QColor(Qt::black));
}

TEST_F(DisplayTest, HideTextParksHypnoticAndGivesItBack)
{
    struct Case {
        bool hypnoticBefore;
    } cases[] = {{true}, {false}};
    // Both starting states are tried, so Hypnotic is shown to be restored rather than always
    // switched on or off.
    for (const Case& c : cases) {
        form->ChkHypnotic->setChecked(c.hypnoticBefore);
        form->ChkHideText->setChecked(true);
        EXPECT_FALSE(form->ChkHypnotic->isChecked());
        EXPECT_FALSE(form->ChkHypnotic->isEnabled());
        form->ChkHideText->setChecked(false);
        EXPECT_EQ(form->ChkHypnotic->isChecked(), c.hypnoticBefore);
        EXPECT_TRUE(form->ChkHypnotic->isEnabled());
    }
}

TEST_F(DisplayTest, MeaningLineStaysHiddenWhileTextIsHidden)
{
    display().ShowMeaning("Location", true);
    EXPECT_TRUE(form->StaticDescText->isVisible());
    EXPECT_EQ(form->StaticDescText->text(), "Location");
    form->ChkHideText->setChecked(true);
    EXPECT_FALSE(form->StaticDescText->isVisible());
    // Asking for the meaning again while text is hidden does not bring the line back.
    display().ShowMeaning("Location", true);
    EXPECT_FALSE(form->StaticDescText->isVisible());
}

TEST_F(DisplayTest, FullScreenCollapsesThePanelAndAClickOnTheDisplayEndsIt)
{
    form->ChkFullScreen->setChecked(true);
    EXPECT_EQ(form->StaticTextShow->toolTip(), "Click to exit fullscreen");
    int heightAfterClick = 0;
    bool clicked = false;
    // Once the panel has collapsed during play, a click on the display ends full
    // screen; the characters after it leave the panel alone.
    QTimer watch;
    // Polls every 5 ms while the blocking play runs; a panel height of 1 means it has collapsed
    // for full screen.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (clicked || form->PanelMain->height() != 1)
            return;
        click(form->StaticTextShow);
        clicked = true;
        // Samples the panel half a second after the click, while characters are still being
        // played.
        test::later(500, [&] { heightAfterClick = form->PanelMain->height(); });
    });
    watch.start(5);
    form->EditText->setText("PARIS PARIS PARIS");
    // click() returns only when the run ends, so the watch timer fires from inside it.
    form->BtnPlayText->click();
    watch.stop();

    // Without a collapse the click never happened, and the checks below would mean nothing.
    ASSERT_TRUE(clicked) << "the panel never collapsed";
    EXPECT_FALSE(form->ChkFullScreen->isChecked());
    EXPECT_EQ(heightAfterClick, 260) << "later characters no longer collapse the panel";
    EXPECT_EQ(form->PanelMain->height(), 260);
    EXPECT_TRUE(form->StaticTextShow->toolTip().isEmpty());
}

TEST_F(DisplayTest, TypedTextRunBringsThePanelBackButKeepsFullScreenChecked)
{
    form->ChkFullScreen->setChecked(true);
    form->EditText->setText("EE");
    form->BtnPlayText->click();
    // After a typed-text run the panel is back at its 260 pixels.
    EXPECT_EQ(form->PanelMain->height(), 260);
    EXPECT_TRUE(form->ChkFullScreen->isChecked());
}

// Each double-click handler acts for its own control only: a double click that a
// control leaves unhandled travels up to the panel, which must not resize the
// window for it.
TEST_F(DisplayTest, EachDoubleClickActsOnlyForItsOwnControl)
{
    // The bare panel is found by name, because the form has no member for it.
    QWidget* content = form->findChild<QWidget*>("PanelContent");
    ASSERT_NE(content, nullptr);
    struct Case {
        const char* what;
        QWidget* target;
        QPoint at;  // where on the target
        bool resizes;
        bool copiesVersion;
        bool clearsQrn;
    } cases[] = {
        {"the QRN label", form->Panel1, {2, 2}, false, false, true},
        {"the View option group's title", form->GroupBoxOpt, {4, 4}, false, true, false},
        {"a bare spot of the panel", content, {content->width() - 3, content->height() - 3}, true, false, false},
    };
    for (const Case& c : cases) {
        // Size, clipboard and QRN level are reset for each case, so one case's effects cannot pass
        // for another's.
        form->resize(862, 520);
        ASSERT_TRUE(test::waitUntil([&] { return form->width() == 862; }, 5000));
        QGuiApplication::clipboard()->setText("before");
        form->SpinEditQRN->setValue(30);

        const QPointF at(c.at);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, c.target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(c.target, &event);
        // Waits the full 5 seconds only where a resize is expected; elsewhere 300 ms is enough
        // time for a wrong resize to show.
        test::waitUntil([&] { return form->width() == 840; }, c.resizes ? 5000 : 300);

        // A resize makes the window 22 pixels narrower, from 862 to 840, at the same height.
        EXPECT_EQ(form->size(), c.resizes ? QSize(840, 520) : QSize(862, 520)) << c.what;
        EXPECT_EQ(QGuiApplication::clipboard()->text() == QString::fromStdString(versionString()), c.copiesVersion)
            << c.what;
        EXPECT_EQ(form->SpinEditQRN->value() == 0, c.clearsQrn) << c.what;
    }
    // The expected clipboard text depends on this exact version string.
    EXPECT_EQ(QString::fromStdString(versionString()), "v1.0.0.1b");
}

// Full Screen darkens the window's own background only: the control panel and
// its controls keep their colours, on and off, with a character shown.
TEST_F(DisplayTest, FullScreenLeavesThePanelsColoursAlone)
{
    form->ChkSynesthetic->setChecked(true);
    display().showCharacter("E", 1, 'E', false);
    const QColor shown = background(form->StaticTextShow);
    // Synesthetic colours put the character's display on black, which the window colour is later
    // compared with.
    ASSERT_EQ(shown, QColor(Qt::black));

    const QList<QWidget*> panel{form->PanelMain, form->ChkFullScreen, form->SpinEditSpeed, form->Panel1,
                                form->GroupBoxOpt};
    std::vector<QPalette> before;
    for (QWidget* w : panel)
        before.push_back(w->palette());
    const auto unchanged = [&](const char* when) {
        // Six colour roles are compared for each panel widget, against the palette copied before.
        for (int i = 0; i < panel.size(); ++i)
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                             QPalette::ButtonText, QPalette::Base, QPalette::Text})
                EXPECT_EQ(panel[i]->palette().color(role), before[std::size_t(i)].color(role))
                    << panel[i]->objectName().toStdString() << " role " << role << " " << when;
    };

    form->ChkFullScreen->setChecked(true);
    // With full screen on, the window colour takes the display's background.
    EXPECT_EQ(form->windowColor(), shown);
    unchanged("with Full Screen on");

    form->ChkFullScreen->setChecked(false);
    // before[0] is the panel's palette, so the window goes back to the panel's own Window colour.
    EXPECT_EQ(form->windowColor(), before[0].color(QPalette::Window));
    unchanged("after Full Screen is off again");
}
