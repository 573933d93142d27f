// On a high-contrast desktop every colour the program fixes for itself (the
// navy display, the green result panels, the olive and red buttons, the grey
// loudspeaker, the verdict colours, the course's fault colours, the charts)
// gives way to the desktop's own pair, and no result is told by colour alone.
#include "access/PracticeFixture.h"
#include "player/ItemPlayer.h"
#include "ui/selftest/PanelColors.h"
#include "ui/selftest/ScoreBoard.h"
#include "widgets/Contrast.h"

#include <QChart>
#include <QChartView>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTextEdit>

namespace {

using namespace ditmora;

// Builds a palette in which every background role gets one colour and every text role the other,
// with a yellow highlight under black highlighted text, so that a test can stand in for a desktop
// theme whose contrast is set by exactly that pair.
QPalette pairPalette(const QColor& text, const QColor& background)
{
    // The two-colour constructor derives the other roles from the pair; the loops below then pin
    // each role the checks read, so that none of them is left to that derivation.
    QPalette p(text, background);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::AlternateBase,
                                     QPalette::ToolTipBase})
        p.setColor(role, background);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::ToolTipText})
        p.setColor(role, text);
    p.setColor(QPalette::Highlight, Qt::yellow);
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

// Only the palette is judged here, with no window built: three everyday themes, the dark one among
// them, must not count as high contrast, while black on white, white on black and yellow on black
// must.
TEST(HighContrastPaletteTest, OnlyPalettesOfExtremeContrastCount)
{
    // The style from the factory belongs to the caller; it is needed only for its standard palette
    // and is deleted once every case has been checked.
    QStyle* fusion = QStyleFactory::create("Fusion");
    struct Case {
        const char* what;
        QPalette palette;
        bool high;
    };
    const Case cases[] = {
        {"light theme (Fusion)", fusion->standardPalette(), false},
        {"dark theme", pairPalette(QColor(230, 230, 230), QColor(53, 53, 53)), false},
        {"Adwaita-like light", pairPalette(QColor(0x2e, 0x34, 0x36), QColor(0xf6, 0xf5, 0xf4)), false},
        {"black on white", pairPalette(Qt::black, Qt::white), true},
        {"white on black", pairPalette(Qt::white, Qt::black), true},
        {"yellow on black", pairPalette(Qt::yellow, Qt::black), true},
    };
    // The case's name goes with a failure, so the palette that was misjudged can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(ui::isHighContrast(c.palette), c.high) << c.what;
    delete fusion;
}

// The window and the learning windows built under a white-on-black desktop.
class HighContrastTest : public test::PracticeFixture {
protected:
    // Style and palette are set before the base SetUp builds the main window, so that every widget
    // is constructed under the white-on-black desktop; the style's name and the palette in use
    // before are kept for TearDown.
    void SetUp() override
    {
        savedStyle_ = QApplication::style()->name();
        savedPalette_ = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(pairPalette(Qt::white, Qt::black));
        PracticeFixture::SetUp();
    }
    void TearDown() override
    {
        // The base closes the windows first; then the style is made again from its saved name and
        // the saved palette is put back, so the tests after this one see the desktop they started
        // with.
        PracticeFixture::TearDown();
        QApplication::setStyle(QStyleFactory::create(savedStyle_));
        QApplication::setPalette(savedPalette_);
    }

    // One widget and the two palette roles whose colours are measured against each other: by
    // default its window text on its window, while a field or a button names the roles it paints
    // with.
    struct Pair {
        const char* what;
        QWidget* widget;
        QPalette::ColorRole text = QPalette::WindowText;
        QPalette::ColorRole background = QPalette::Window;
    };
    // Each pair must reach ui::kHighContrast as ui::contrastRatio measures it; a failure prints
    // both colours by name along with the pair's label.
    void expectHighContrast(std::initializer_list<Pair> pairs)
    {
        for (const Pair& p : pairs) {
            const QPalette& palette = p.widget->palette();
            EXPECT_GE(ui::contrastRatio(palette.color(p.text), palette.color(p.background)), ui::kHighContrast)
                << p.what << ": " << palette.color(p.text).name().toStdString() << " on "
                << palette.color(p.background).name().toStdString();
        }
    }

private:
    // The style is kept by name rather than as the style itself, because restoring it takes a
    // fresh instance from the factory.
    QString savedStyle_;
    QPalette savedPalette_;
};

TEST_F(HighContrastTest, TheMainWindowsFixedColoursGiveWayToTheDesktops)
{
    // Stops here if the fixture's white-on-black palette is not recognised as a high-contrast
    // desktop, since every measurement below assumes it is.
    ASSERT_TRUE(ui::highContrastDesktop());
    // The player's playing state is set and the score panel is asked for lime before measuring, so
    // the colours set by those two calls are measured as well.
    form->itemPlayer->SetPlayingState(true);
    selftest::setFontColor(form->PanelScore, selftest::kPanelLime);
    expectHighContrast({
        {"display, idle", form->StaticTextShow},
        {"dit dah line", form->StaticTextDitDah},
        {"answer field", form->EditSelfTest, QPalette::Text, QPalette::Base},
        {"score panel in the right colour", form->PanelScore},
        {"status line", form->LabelStatus},
    });
    // The verdicts: the words say it, the desktop's colours draw it.
    for (WinColor verdict : {selftest::kPanelRed, selftest::kPanelLime, selftest::kPanelYellow}) {
        // Each verdict colour is asked for and measured at once, so a verdict that keeps a colour
        // of its own fails in its own pass of the loop.
        selftest::setFontColor(form->PanelTestResult, verdict);
        expectHighContrast({{"result panel", form->PanelTestResult}});
    }
    // Buttons keep the desktop's colours rather than red, olive or green.
    for (QPushButton* button : {form->btnStop, form->ToggleSelfTest, form->BtnPlayText}) {
        // The empty style sheet is checked as well as the contrast, because the contrast check
        // reads only the button's palette roles.
        EXPECT_TRUE(button->styleSheet().isEmpty()) << button->objectName().toStdString();
        expectHighContrast({{"button", button, QPalette::ButtonText, QPalette::Button}});
    }
    // The loudspeaker is drawn in the desktop's text colour.
    const QImage speaker = form->imgHeadP1->pixmap().toImage();
    // The loudspeaker is scanned for its most opaque pixel, which is taken as its ink: starting
    // fully transparent, any pixel with an alpha above 0 replaces it, and on a tie the first pixel
    // in row order is kept.
    QColor ink(0, 0, 0, 0);
    for (int y = 0; y < speaker.height(); ++y)
        for (int x = 0; x < speaker.width(); ++x)
            if (speaker.pixelColor(x, y).alpha() > ink.alpha())
                ink = speaker.pixelColor(x, y);
    // The ink is made opaque so that it is measured as a solid colour against the window's
    // background.
    ink.setAlpha(255);
    EXPECT_GE(ui::contrastRatio(ink, form->palette().color(QPalette::Window)), ui::kHighContrast) << ink.name().toStdString();

    // The results list: every row in the desktop's text colour; a wrong answer
    // struck through.
    form->scoreBoard->addResultRow(1, "K", "Ok");
    // Row 0 holds the answer recorded as "Ok" and row 1 the one recorded as "X", the wrong one.
    form->scoreBoard->addResultRow(2, "M", "X");
    QTableWidget* grid = form->StringGrid1;
    // Column 2 of both rows is measured against the grid's Base colour, the background its cells
    // are painted on.
    for (int row = 0; row < 2; ++row)
        EXPECT_GE(ui::contrastRatio(grid->item(row, 2)->foreground().color(), grid->palette().color(QPalette::Base)),
                  ui::kHighContrast)
            << "row " << row;
    // Only the wrong answer's row needs the strike-out, which tells it apart without colour.
    EXPECT_TRUE(grid->item(1, 2)->font().strikeOut());
}

TEST_F(HighContrastTest, TheLearningWindowsReadAndMarkFaultsBeyondColour)
{
    course::CourseWindow* course = openCourse();
    // Sent "KMK MKM", copied "KXK MKMM": X stands where an M was sent, and a fourth M follows the
    // last group, which gives one wrong character and one extra character to be marked.
    course->judgeAndShow("KMK MKM", "KXK MKMM", true);
    stats::DrillWindow* drill = openDrill();
    stats::StatsWindow* stats = openStatistics();
    // The export window comes straight from the menu and is shown by hand, unlike the windows
    // opened through the fixture's helpers.
    ui::ExportAudioWindow* exporter = form->practiceMenu->exportWindow();
    exporter->show();
    expectHighContrast({
        {"course accuracy", course->LabelAccuracy},
        {"course result", course->TextResult, QPalette::Text, QPalette::Base},
        {"course copy", course->EditCopy, QPalette::Text, QPalette::Base},
        {"drill display", drill->LabelDrillShow},
        {"drill score", drill->LabelDrillScore},
        {"statistics summary", stats->LabelSummary},
        {"export status", exporter->LabelExportStatus},
    });
    // The sent text over the copy: no fixed colour, but a mark for each fault.
    const QString html = course->TextResult->toHtml();
    // The result's HTML is searched because it carries both the fixed colour and the underline and
    // line-through decorations that mark the faults.
    EXPECT_FALSE(html.contains("#e0463c")) << "the mistake colour is still used";
    EXPECT_TRUE(html.contains("underline")) << "the wrong M is not marked";
    EXPECT_TRUE(html.contains("line-through")) << "the extra M is not marked";

    // The charts take the chart library's high-contrast theme: near-black text
    // on white, whatever the desktop's own pair.
    for (QChartView* view : {stats->ChartCharacters, stats->ChartProgress}) {
        QChart* chart = view->chart();
        EXPECT_EQ(chart->theme(), QChart::ChartThemeHighContrast) << view->objectName().toStdString();
        const QBrush background = chart->backgroundBrush();
        // A chart without a gradient background ends the test here, because its stops are read
        // next.
        ASSERT_NE(background.gradient(), nullptr);
        // Every stop of the gradient is measured against the title's colour, so each part of the
        // background, not only one end of it, must be readable.
        for (const auto& stop : background.gradient()->stops())
            EXPECT_GE(ui::contrastRatio(chart->titleBrush().color(), stop.second), ui::kHighContrast);
    }
}

TEST_F(HighContrastTest, OnAnOrdinaryDesktopFaultsAreColouredAndMarked)
{
    // The style's standard palette turns the desktop back to an ordinary one inside this fixture;
    // TearDown still puts back the palette saved before the fixture's own.
    QApplication::setPalette(QApplication::style()->standardPalette());
    ASSERT_FALSE(ui::highContrastDesktop());
    // Built on the stack after the palette has changed, so it is constructed under the ordinary
    // desktop; it is destroyed when the test ends.
    course::CourseWindow course({&engine, QString(), [] { return 600; }, [] { return false; }});
    course.judgeAndShow("KMK MKM", "KXK MKMM", true);
    const QString html = course.TextResult->toHtml();
    // All four signs must appear together: on an ordinary desktop a fault is both coloured and
    // marked.
    for (const char* sign : {"#e0463c", "underline", "#8a6fd0", "line-through"})
        EXPECT_TRUE(html.contains(sign)) << sign;
}

}  // namespace
