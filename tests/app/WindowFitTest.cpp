// Windows opened on screens smaller than they are: each fits the screen's free
// area, and a size the screen forced is never kept as the user's choice.
#include "ui/Settings.h"
#include "widgets/WindowPlacement.h"
#include "audio/AudioEngine.h"
#include "settings/IniFile.h"
#include "ui/FormMain.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::app;
using ditmora::settings::IniFile;

namespace {

TEST(WindowFit, ASizeShrinksToTheFreeAreaWithItsFrameAndSaysItWasForced)
{
    const QRect laptop(0, 0, 640, 376);     // 1280x800 at scale 2, less a panel
    const QRect netbook(0, 24, 1024, 576);  // 1024x600, a panel at the top
    const QMargins frame(4, 30, 4, 4);
    struct Case {
        const char* what;
        QSize wanted;
        QRect area;
        QMargins frame;
        QSize size;
        bool forced;
    } cases[] = {
        {"fits as it is", {480, 320}, netbook, frame, {480, 320}, false},
        {"fits exactly with its frame", {1016, 542}, netbook, frame, {1016, 542}, false},
        {"the statistics at scale 2", {1640, 1200}, laptop, frame, {632, 342}, true},
        {"the course on a netbook", {1380, 1002}, netbook, frame, {1016, 542}, true},
        {"too tall only", {600, 900}, netbook, frame, {600, 542}, true},
        {"no frame yet known", {2000, 2000}, netbook, {}, {1024, 576}, true},
        {"a frame too large to be one is not trusted", {900, 500}, netbook, QMargins(0, 5000, 0, 0), {900, 376}, true},
        {"nothing asked", {0, -5}, netbook, frame, {1, 1}, false},
    };
    for (const Case& c : cases) {
        const FittedSize fitted = fitSize(c.wanted, c.area, c.frame);
        EXPECT_EQ(fitted.size, c.size) << c.what;
        EXPECT_EQ(fitted.forced, c.forced) << c.what;
    }
}

TEST(WindowFit, AWindowLargerThanTheScreenOpensOnItAndItsContentScrolls)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* big = new QPushButton("a control as large as a window at scale 2");
    big->setObjectName("BigControl");
    big->setMinimumSize(area.size() + QSize(300, 200));
    layout->addWidget(big);
    fitToScreen(window, window.sizeHint());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    // The control keeps the size it needs to be read, inside a scrolled page.
    EXPECT_EQ(window.findChild<QPushButton*>("BigControl"), big);
    EXPECT_GE(big->width(), area.width() + 300);
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());

    // A window the screen has room for is left as it is built.
    QWidget small;
    auto* smallLayout = new QVBoxLayout(&small);
    smallLayout->addWidget(new QPushButton("OK"));
    fitToScreen(small, QSize(300, 200));
    EXPECT_EQ(small.size(), QSize(300, 200));
    EXPECT_EQ(small.findChild<QScrollArea*>(), nullptr);
}

class WindowFitSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        path = dir.filePath("ditmora.ini");
    }
    QSize storedSize()
    {
        IniFile ini;
        ini.load(path);
        return QSize(QString::fromStdString(ini.value("Settings", "Width")).toInt(),
                     QString::fromStdString(ini.value("Settings", "Height")).toInt());
    }

    QTemporaryDir dir;
    QString path;
    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
};

TEST_F(WindowFitSettings, TheMainWindowKeepsTheUsersSizeNotTheOneASmallScreenForced)
{
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize chosen = room + QSize(400, 300);  // left at this size on a larger screen
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Settings]\nTop=0\nLeft=0\nWidth=%1\nHeight=%2\n")
                   .arg(chosen.width())
                   .arg(chosen.height())
                   .toLatin1());
    file.close();
    LoadSettings(*form, path);
    EXPECT_LE(form->width(), room.width());
    EXPECT_LE(form->height(), room.height());
    ASSERT_TRUE(SaveSettings(*form, path));
    EXPECT_EQ(storedSize(), chosen);  // back on the larger screen it opens as it was

    // A size the user gives it is theirs.
    form->resize(room.width() - 100, room.height() - 100);
    ASSERT_TRUE(SaveSettings(*form, path));
    EXPECT_EQ(storedSize(), room - QSize(100, 100));
}

}  // namespace
