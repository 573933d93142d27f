// The main window's layout with the toolkit's usual font: the first-run window
// shows its panel whole, a larger window shares its extra room out, and the self
// test's panels never push their neighbours around.
#include "audio/AudioEngine.h"
#include "support/TestSupport.h"
#include "support/WidgetSizes.h"
#include "ui/Display.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace ditmora;

namespace {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        // The start-up places the window too: it goes first.
        ASSERT_TRUE(test::showStarted(*form));
    }
    void TearDown() override { form.reset(); }

    void resizeTo(int width, int height)
    {
        form->resize(width, height);
        ASSERT_TRUE(test::waitUntil([&] { return form->size() == QSize(width, height); }, 5000));
        QCoreApplication::processEvents();
    }

    void enterSelfTestLayout()
    {
        form->display->setPanelHeight(420);
        form->GroupBoxTest->show();
        QCoreApplication::processEvents();
    }

    static QRect place(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
};

TEST_F(LayoutTest, ThePanelShowsWholeAtEveryWidthFromTheFirstRunOn)
{
    for (int width : {840, 862, 1280}) {
        resizeTo(width, 520);
        const std::string state = std::to_string(width) + " wide";
        test::expectPanelFits(*form, state.c_str());
        // The menu bar takes its room above the display; the display keeps some.
        QMenuBar* menu = form->findChild<QMenuBar*>();
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->isVisible()) << state;
        EXPECT_GT(form->StaticTextShow->height(), 100) << state;
        EXPECT_EQ(form->PanelMain->height(), 260) << state;
    }
}

TEST_F(LayoutTest, ThePanelShowsWholeInSelfTestMode)
{
    resizeTo(840, 520);
    enterSelfTestLayout();
    test::expectPanelFits(*form, "self test, 840 wide");
}

TEST_F(LayoutTest, ALargerWindowSharesItsRoomOut)
{
    resizeTo(840, 520);
    const QRect text840 = place(form->EditText);
    const QRect show840 = place(form->StaticTextShow);
    const std::map<QWidget*, int> widths840{{form->GroupBoxValue, form->GroupBoxValue->width()},
                                            {form->GroupBoxSetSelect, form->GroupBoxSetSelect->width()},
                                            {form->GroupBoxTone, form->GroupBoxTone->width()},
                                            {form->GroupBoxOpt, form->GroupBoxOpt->width()}};

    resizeTo(1280, 800);
    // Every column is wider, the text box most of all.
    for (const auto& [box, width] : widths840)
        EXPECT_GT(box->width(), width) << box->objectName().toStdString();
    EXPECT_GT(form->EditText->width(), text840.width() + 100);
    // No dead strip at the right: the right-hand column ends near the edge.
    EXPECT_GT(place(form->BtnExit).right(), form->width() - 24);
    EXPECT_GT(place(form->GroupBoxOpt).right(), form->width() - 24);
    // The display takes the extra height; the panel keeps its own.
    EXPECT_EQ(form->PanelMain->height(), 260);
    EXPECT_EQ(form->StaticTextShow->height(), show840.height() + 280);
}

TEST_F(LayoutTest, TheScorePanelChangingItsTextMovesNothing)
{
    resizeTo(840, 520);
    enterSelfTestLayout();
    const QList<QWidget*> neighbours{form->EditSelfTest, form->PanelTestResult, form->GroupBoxScore,
                                     form->StringGrid1, form->GroupBoxTestOPT};
    std::map<QWidget*, QRect> before;
    for (QWidget* w : neighbours)
        before[w] = place(w);

    // The longest captions the score and the result panels get.
    form->GroupBoxScore->setTitle("Score 100% (Avg 99s)");
    form->PanelScore->setText("999/999");
    form->PanelTestResult->setText("Please type in");
    QCoreApplication::processEvents();
    for (QWidget* w : neighbours)
        EXPECT_EQ(place(w), before[w]) << w->objectName().toStdString();
    EXPECT_GE(form->GroupBoxScore->width(), test::neededWidth(form->GroupBoxScore));
}

TEST_F(LayoutTest, TheResultPanelShowsEachOfItsCaptionsWhole)
{
    resizeTo(840, 520);
    enterSelfTestLayout();
    QLabel* panel = form->PanelTestResult;
    for (const char* caption : {"Please type in", "Correct!", "Timeout", "Error!", "Ready?"}) {
        panel->setText(caption);
        QCoreApplication::processEvents();
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(caption), panel->contentsRect().width()) << caption;
    }
    // A typed answer as long as the field takes is drawn smaller, but whole:
    // the drawn text keeps clear of both edges, and the panel keeps its size.
    const QSize size = panel->size();
    panel->setText("WWWWWWWWWW is:");
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->size(), size);
    const QImage drawn = panel->grab().toImage();
    const QRgb background = drawn.pixel(1, 1);
    int left = drawn.width();
    int right = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(left, 0) << "text cut at the left";
    EXPECT_LT(right, drawn.width() - 1) << "text cut at the right";
    EXPECT_GT(right - left, drawn.width() / 2) << "text drawn far smaller than it needs";
}

}  // namespace
