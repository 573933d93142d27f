#pragma once

// Test runs driven through the real window (offscreen) and the real audio engine
// on SDL's dummy driver at 45 WPM. The items come from the "A..Z" sequence, so a
// test knows what it will hear: A first, then B, C, ...
#include "ui/Lifecycle.h"
#include "player/FlowFixture.h"
#include "ui/selftest/AnswerFlow.h"
#include "ui/selftest/ScoreBoard.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QTest>

namespace ditmora::test {

class SelfTestFixture : public FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        // The start-up sequence sets the panel height; let it run first.
        ASSERT_TRUE(waitUntil([this] { return form->lifecycle->startupDone(); }));
    }

    void enterTestMode(int timeoutSeconds = 10)
    {
        form->ToggleSelfTest->click();
        form->RadioButtonSeqTest->setChecked(true);
        checkSequenceOnly({form->ChkAlphabet});
        form->SpinEditTestWait->setValue(timeoutSeconds);
    }

    // Presses "Go" and returns when the run is over, that is when an action of the
    // test has released it. True unless the watchdog had to.
    bool runTest()
    {
        return underWatchdog([this] { form->ToggleBoxStartTest->click(); },
                             [this] { form->ToggleBoxStartTest->setChecked(false); });
    }

    // Calls `action` with the answer's index (0, 1, ...) each time an answer phase
    // starts waiting for input.
    // A new call replaces the action, and counts from 0 again.
    void onEachAnswer(std::function<void(int)> action)
    {
        delete answerWatch_;
        auto* timer = new QTimer(form.get());
        answerWatch_ = timer;
        QObject::connect(timer, &QTimer::timeout, timer, [this, action, waiting = false, index = 0]() mutable {
            const bool now = !form->GroupBoxTestIO->title().isEmpty();
            if (now && !waiting)
                action(index++);
            waiting = now;
        });
        timer->start(2);
    }

    // Releases "Go" a moment after the given number of rows is listed, while the
    // verdict is on show.
    void releaseGoWhenRows(int rows)
    {
        when([this, rows] { return rowCount() >= rows; },
             [this] { test::later(100, [this] { form->ToggleBoxStartTest->click(); }); });
    }

    void type(const QString& text) { QTest::keyClicks(form->EditSelfTest, text); }
    void key(Qt::Key k) { QTest::keyClick(form->EditSelfTest, k); }

    int rowCount() const { return form->StringGrid1->rowCount(); }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = form->StringGrid1->item(row, column);
        return item ? item->text() : QString();
    }
    QColor rowColor(int row, int column = 2) const
    {
        return form->StringGrid1->item(row, column)->foreground().color();
    }
    QColor panelColor(QWidget* w) const { return w->palette().color(QPalette::WindowText); }

    selftest::ScoreBoard& score() { return *form->scoreBoard; }
    selftest::AnswerFlow& answers() { return *form->answerFlow; }

    QPointer<QTimer> answerWatch_;

    static inline const QColor kGreen{0x00, 0x80, 0x00};
    static inline const QColor kRed{0xFF, 0x00, 0x00};
    static inline const QColor kBlack{0x00, 0x00, 0x00};
    static inline const QColor kYellow{0xFF, 0xFF, 0x00};
};

}  // namespace ditmora::test
