// The main window on a screen at 200 % (a 4K screen as desktops usually scale
// it), with the toolkit's usual font and with a larger desktop font: no control
// is squeezed below the width its caption needs.
#include "audio/AudioEngine.h"
#include "support/TestSupport.h"
#include "support/WidgetSizes.h"
#include "ui/Display.h"
#include "ui/FormMain.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QStyleOptionGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <memory>

using namespace ditmora;

namespace {

// This test program draws everything at twice the pixels: the scale has to be
// set before the application object exists, which the shared main() makes.
// The virtual screen is 2560 by 1600 pixels, as such a screen is: at twice the
// scale it has the room of a 1280 by 800 one, where the first-run window fits.
const bool scaledTwice = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    const char* platform = getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) == "offscreen") {
        static const std::string config =
            (QDir::tempPath() + "/ditmora-hidpi-screen-" + QString::number(getpid()) + ".json").toStdString();
        std::atexit([] { std::remove(config.c_str()); });
        if (FILE* f = fopen(config.c_str(), "w")) {
            fputs(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 2560, "height": 1600,
                      "logicalDpi": 96, "logicalBaseDpi": 96}]})",
                  f);
            fclose(f);
            setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
        }
    }
    return true;
}();

// The desktop's font size in points; 0 keeps the toolkit's own.
class HiDpiTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scaledTwice);
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
        savedFont_ = QApplication::font();
        if (GetParam() > 0) {
            QFont font = savedFont_;
            font.setPointSize(GetParam());
            QApplication::setFont(font);
        }
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        form->resize(862, 520);
        form->show();
        ASSERT_TRUE(test::waitUntil([&] { return form->isVisible() && form->PanelMain->height() == 260; }, 5000));
    }

    void expectNothingSqueezed(QWidget* area, const char* state)
    {
        EXPECT_GT(test::expectNothingSqueezed(form.get(), area, state), 0) << state;
    }

    void TearDown() override
    {
        form.reset();
        QApplication::setFont(savedFont_);
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;

private:
    QFont savedFont_;
};

TEST_P(HiDpiTest, NoControlIsNarrowerThanItsCaptionNeeds)
{
    expectNothingSqueezed(form.get(), "random sets");
    form->RadioButtonSeqTest->setChecked(true);
    expectNothingSqueezed(form->GroupBoxSeq, "sequence sets");
    form->RadioButtonFile->setChecked(true);
    expectNothingSqueezed(form->GroupBoxFile, "text file");
    form->display->setPanelHeight(420);
    form->GroupBoxTest->show();
    expectNothingSqueezed(form->GroupBoxTest, "self test");
}

// The first-run window, at twice the pixels: the panel shows whole, and so do
// the self-test group and the menu bar above the display.
TEST_P(HiDpiTest, TheFirstRunWindowShowsItsPanelWhole)
{
    if (GetParam() > 0)
        GTEST_SKIP() << "a larger desktop font needs a wider window; the panel then scrolls";
    form->resize(840, 520);
    ASSERT_TRUE(test::waitUntil([&] { return form->width() == 840; }, 5000));
    test::expectPanelFits(*form, "840 wide at scale 2");
    form->display->setPanelHeight(420);
    form->GroupBoxTest->show();
    test::expectPanelFits(*form, "self test at scale 2");
}

INSTANTIATE_TEST_SUITE_P(Fonts, HiDpiTest, ::testing::Values(0, 11, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? std::to_string(info.param) + "pt" : std::string("ToolkitFont");
                         });

}  // namespace
