// The main window as it opens on a 1280x800 laptop at twice the scale (640x400
// in the toolkit's pixels) and on a 1024x600 netbook: the control panel scrolls
// up and down, never sideways, and the big display shows each character whole.
#include "widgets/WindowPlacement.h"
#include "audio/AudioEngine.h"
#include "support/TestSupport.h"
#include "ui/Display.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace ditmora;

namespace {

// The inner size the window gets on a screen with `area` free, framed as a
// window manager frames it, after a first run's 840x520.
QSize openedOn(const QSize& area)
{
    const QRect screen(QPoint(0, 0), area);
    return app::resolvePlacement({0, 0, 520, 840}, {screen}, screen, QMargins(4, 30, 4, 4)).size();
}

struct SmallScreen {
    const char* what;
    QSize area;  // free area in the toolkit's pixels
};
const SmallScreen kScreens[] = {
    {"1280x800 at scale 2", {640, 400}},
    {"1024x600 at scale 1", {1024, 600}},
    {"840 wide", {848, 600}},
};

class SmallScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        ASSERT_TRUE(test::showStarted(*form));
    }

    void resizeTo(const QSize& size)
    {
        form->resize(size);
        ASSERT_TRUE(test::waitUntil([&] { return form->size() == size; }, 5000));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The big display's drawn pixels, and where the ink (anything not the
    // background) lies in them.
    QRect inkOfDisplay()
    {
        QLabel* show = form->StaticTextShow;
        const QImage image = show->grab().toImage();
        const QColor background = show->palette().color(QPalette::Window);
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                        std::abs(c.blue() - background.blue()) > 60)
                    ink |= QRect(x, y, 1, 1);
            }
        imageSize = image.size();
        return ink;
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
    QSize imageSize;
};

TEST_F(SmallScreenTest, ThePanelNeverScrollsSideways)
{
    auto* scroll = form->findChild<QScrollArea*>("PanelScroll");
    ASSERT_TRUE(scroll);
    for (const SmallScreen& screen : kScreens) {
        const QSize size = openedOn(screen.area);
        resizeTo(size);
        // Each set of groups the panel can show, and the self test's panel.
        for (QRadioButton* choice : {form->RadioButtonSeqTest, form->RadioButtonFile, form->RadioButtonRndTest}) {
            const bool selfTest = choice == form->RadioButtonRndTest;
            choice->setChecked(true);
            form->GroupBoxTest->setVisible(selfTest);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            SCOPED_TRACE(::testing::Message() << screen.what << ", window " << size.width() << "x" << size.height()
                                              << ", " << choice->objectName().toStdString()
                                              << (selfTest ? " with the self test" : ""));
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            const int room = scroll->viewport()->width();
            for (QGroupBox* box : scroll->widget()->findChildren<QGroupBox*>()) {
                if (!box->isVisibleTo(form.get()))
                    continue;
                const int left = box->mapTo(scroll->viewport(), QPoint(0, 0)).x();
                EXPECT_GE(left, 0) << box->objectName().toStdString();
                EXPECT_LE(left + box->width(), room) << box->objectName().toStdString();
            }
        }
        form->GroupBoxTest->hide();
    }
}

TEST_F(SmallScreenTest, TheBigDisplayShowsEachCaptionWhole)
{
    struct Caption {
        const char* text;
        int ch;
        bool whole;
    };
    // The Q's tail reaches below the baseline; a long whole text reaches the
    // sides before its height is a concern.
    const Caption captions[] = {{"Q", 'Q', false}, {"J", 'J', false}, {"@", '@', false},
                                {"QUICK BROWN FOX", 'Q', true}, {"PARIS", 'P', true}};
    for (const SmallScreen& screen : kScreens) {
        resizeTo(openedOn(screen.area));
        for (const int panel : {ui::FormMain::NormalPanelHeight, 1}) {
            form->display->setPanelHeight(panel);
            for (const Caption& c : captions) {
                SCOPED_TRACE(::testing::Message() << screen.what << ", panel " << panel << ", " << c.text);
                form->display->showCharacter(c.text, int(std::strlen(c.text)), c.ch, c.whole);
                QCoreApplication::processEvents();
                const QRect ink = inkOfDisplay();
                ASSERT_FALSE(ink.isEmpty());
                // A glyph cut off by the display's edge leaves ink on that edge.
                EXPECT_GT(ink.top(), 0);
                EXPECT_GT(ink.left(), 0);
                EXPECT_LT(ink.bottom(), imageSize.height() - 1);
                EXPECT_LT(ink.right(), imageSize.width() - 1);
                // And it is not shrunk to nothing: a single character fills a
                // good part of the display's height.
                if (!c.whole)
                    EXPECT_GT(ink.height(), imageSize.height() / 4);
            }
        }
        form->display->setPanelHeight(ui::FormMain::NormalPanelHeight);
    }
}

}  // namespace
