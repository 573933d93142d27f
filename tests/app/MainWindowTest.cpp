// The main window as the program's entry holds it: made by its factory, handed
// its dialogs, and gone with everything it owns when it goes.
#include "app/Dialogs.h"
#include "audio/AudioEngine.h"
#include "support/TestSupport.h"
#include "ui/FrmInfo.h"
#include "ui/MainWindow.h"
#include "ui/FrmUpdate.h"
#include "update/Updater.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace ditmora;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        window = ui::makeMainWindow(engine);
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::MainWindow> window;
};

// The updater is no child of the window (it is no widget): the window must
// still take it along, or every run leaks it and its network access.
TEST_F(MainWindowTest, TheDialogsGoWithTheWindow)
{
    update::Updater& updater = app::createDialogs(*window, update::UpdateSettings{});
    const QPointer<update::Updater> updaterLeft(&updater);
    const QPointer<ui::FrmUpdate> updateDialogLeft(updater.frmUpdate);
    const QPointer<ui::FrmInfo> aboutLeft(window->widget().findChild<ui::FrmInfo*>());
    ASSERT_FALSE(aboutLeft.isNull());
    ASSERT_FALSE(updateDialogLeft.isNull());

    window.reset();

    EXPECT_TRUE(updaterLeft.isNull());
    EXPECT_TRUE(updateDialogLeft.isNull());
    EXPECT_TRUE(aboutLeft.isNull());
}

// A close from outside (a termination signal) before the start-up has read the
// settings waits for them; once started, it closes the window at once.
TEST_F(MainWindowTest, ACloseAskedForFromOutsideClosesTheStartedWindow)
{
    QWidget& widget = window->widget();
    test::ModalWatcher dialogs;  // the About dialog of the start-up, if any
    widget.show();
    window->closeOnRequest();
    EXPECT_TRUE(test::waitUntil([&] { return !widget.isVisible(); }));
}

}  // namespace
