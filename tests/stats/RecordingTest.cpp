// The self test through the real window: its answers land in the history with
// their verdicts, flags and times.
#include "selftest/SelfTestFixture.h"
#include "stats/HistoryFile.h"
#include "stats/HistoryReader.h"
#include "stats/LearnerHistory.h"

using namespace ditmora;
using test::SelfTestFixture;

namespace {

class RecordingTest : public SelfTestFixture {};

TEST_F(RecordingTest, SelfTestAnswersAreKeptWithVerdictsFlagsAndTimes)
{
    stats::HistoryStore& store = form->history->store();
    QString error;
    ASSERT_TRUE(store.resetHistory(&error)) << error.toStdString();
    EXPECT_EQ(store.path(), stats::defaultHistoryPath());
    EXPECT_TRUE(store.path().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));

    enterTestMode();
    form->ChkAutoEnter->setChecked(true);
    form->ChkListenError->setChecked(true);
    form->ChkRetry->setChecked(true);
    onEachAnswer([this](int i) {
        if (i == 0)
            test::later(700, [this] { type("a"); });  // correct, answered late
        else if (i == 1)
            type("x");  // wrong: heard back, then B again
        else if (i == 2)
            type("b");  // the retry, right
        else
            key(Qt::Key_Escape);  // C skipped: a timeout
    });
    releaseGoWhenRows(4);
    ASSERT_TRUE(runTest());
    ASSERT_TRUE(store.flush());

    std::vector<stats::HistoryRow> rows;
    ASSERT_TRUE(stats::readHistory(store.path(), &rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        const char* sent;
        const char* received;
        stats::Verdict verdict;
        bool retry;
        bool listenError;
    };
    const Expected expected[] = {
        {"A", "A", stats::Verdict::Correct, false, false},
        {"B", "X", stats::Verdict::Wrong, false, true},
        {"B", "B", stats::Verdict::Correct, true, false},
        {"C", "", stats::Verdict::Timeout, false, false},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const stats::JudgedItem& item = rows[i].item;
        EXPECT_EQ(item.sent, expected[i].sent);
        EXPECT_EQ(item.received, expected[i].received);
        EXPECT_EQ(item.verdict, expected[i].verdict);
        EXPECT_EQ(item.retry, expected[i].retry);
        EXPECT_EQ(item.listenError, expected[i].listenError);
        EXPECT_GE(item.answerMs, 0);
        EXPECT_LT(item.answerMs, 10000);
        EXPECT_EQ(rows[i].sittingId, rows[0].sittingId);
    }
    // Timed from the moment the item was heard, not from when it started.
    EXPECT_GE(rows[0].item.answerMs, 650);
    const stats::SittingInfo& sitting = rows[0].sitting;
    EXPECT_EQ(sitting.kind, stats::SittingKind::SelfTest);
    EXPECT_EQ(sitting.wpm, kFastWpm);
    EXPECT_EQ(sitting.set, "Sequences");
    EXPECT_GE(sitting.endMs, rows[3].item.atMs);  // the release of Go ended it
}

// A long history message in the status line is cut to the line's width with
// the whole of it in the tooltip: the panel around it never widens, so no
// control is pushed out of an 840 px window.
TEST_F(RecordingTest, ALongHistoryMessageNeverWidensTheMainWindow)
{
    form->resize(840, form->height());
    QCoreApplication::processEvents();
    auto widths = [this] {
        std::vector<int> out;
        for (QWidget* w = form->LabelStatus->parentWidget(); w; w = w->parentWidget())
            out.push_back(w->minimumSizeHint().width());
        return out;
    };
    const std::vector<int> before = widths();
    const QString text = QStringLiteral("The history file %1/history.sqlite is read-only; answers are not kept.")
                             .arg(QString(40, QLatin1Char('x')).repeated(6));
    emit form->history->store().problemFound(text);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->LabelStatus->toolTip(), text);
    EXPECT_EQ(form->LabelStatus->accessibleDescription(), text);
    EXPECT_NE(form->LabelStatus->text(), text);
    EXPECT_LE(form->LabelStatus->fontMetrics().horizontalAdvance(form->LabelStatus->text()),
              std::max(form->LabelStatus->width(), 120));
    const std::vector<int> after = widths();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_LE(after[i], before[i]) << "ancestor " << i;
}

}  // namespace
