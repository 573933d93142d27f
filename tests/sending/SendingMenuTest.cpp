/*
 * Drives the real main window to check that the Practice menu's sending action carries a keyboard
 * mnemonic and the Ctrl+Shift+K shortcut, that triggering it shows a sending window already
 * holding text to send, and that the statistics window offers sending as a kind of its own.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>

#include "audio/AudioEngine.h"
#include "practice/SendingWindow.h"
#include "practice/StatsWindow.h"
#include "support/TestSupport.h"
#include "ui/FormMain.h"
#include "practice/PracticeMenu.h"

namespace ditmora {
namespace {

// The main window's Practice menu opens the sending window by its key, and the
// statistics window can pick sending as a kind of its own.
TEST(SendingMenu, OpensTheWindowAndStatisticsKnowTheKind)
{
    audio::AudioEngine engine;
    engine.open(-1);
    auto form = std::make_unique<ui::FormMain>(engine);
    ASSERT_TRUE(test::showStarted(*form));
    QAction* sending = form->practiceMenu->menu()->findChild<QAction*>("ActionSendingPractice");
    ASSERT_TRUE(sending);
    // An '&' in an action's text marks the mnemonic letter Qt underlines for keyboard access.
    EXPECT_TRUE(sending->text().contains('&'));
    EXPECT_EQ(sending->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    sending->trigger();
    keying::SendingWindow* window = form->practiceMenu->sendingWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->text().empty());

    form->practiceMenu->showStatistics();
    stats::StatsWindow* statistics = nullptr;
    // The statistics window is found by scanning the visible top-level widgets; if several match,
    // the last one wins.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<stats::StatsWindow*>(w); s && s->isVisible())
            statistics = s;
    ASSERT_TRUE(statistics);
    auto* kinds = statistics->findChild<QComboBox*>("ComboKind");
    ASSERT_TRUE(kinds);
    // findData returns -1 when no entry holds that data, so any index from 0 up means sending is
    // offered.
    EXPECT_GE(kinds->findData(int(stats::SittingKind::Sending)), 0);
}

}  // namespace
}  // namespace ditmora
