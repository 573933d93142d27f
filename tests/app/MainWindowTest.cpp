// The main window as the program's entry holds it: made by its factory and
// closed from outside, as a termination signal closes it.
#include "audio/AudioEngine.h"
#include "settings/DataFolder.h"
#include "support/TestSupport.h"
#include "ui/MainWindow.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace ditmora;

namespace {

// A close asked for while the window is still starting waits until the
// start-up has read the settings: closing at once would skip the save, and
// the user's choices of this run would be lost.
TEST(MainWindow, ACloseFromOutsideDuringTheStartUpStillSavesTheSettings)
{
    const QString settingsFile = app::programSettingsFile();
    ASSERT_FALSE(settingsFile.isEmpty());
    QFile::remove(settingsFile);

    audio::AudioEngine engine;
    engine.open(-1);
    const std::unique_ptr<ui::MainWindow> window = ui::makeMainWindow(engine);
    QWidget& widget = window->widget();
    widget.show();  // the start-up itself runs from the event loop, later
    window->closeOnRequest();

    EXPECT_TRUE(test::waitUntil([&] { return !widget.isVisible(); }));
    EXPECT_TRUE(QFile::exists(settingsFile));
}

}  // namespace
