// "Play set" with the random source: the dispatcher, the random cycles and the
// source switch, through the real window.
#include "FlowFixture.h"

#include "player/SelectionList.h"
#include "player/SetScript.h"
#include "player/Vocabulary.h"
#include "support/LabelSampler.h"
#include "support/TestSupport.h"

#include <QSignalBlocker>

#include <algorithm>

using namespace ditmora;

namespace {

class RandomSetFlow : public test::FlowFixture {};

bool isLetter(const QString& caption)
{
    return caption.size() == 1 && caption[0] >= 'A' && caption[0] <= 'Z';
}

}  // namespace

TEST_F(RandomSetFlow, LettersOnlyPlaysLettersWithTheirSpokenNames)
{
    checkRandomOnly({form->ChkLtr});
    test::LabelSampler shown(form->StaticTextShow);
    test::LabelSampler meanings(form->StaticDescText);
    test::LabelSampler status(form->LabelStatus);
    stopWhen([&] { return shown.seen().size() >= 6; });

    ASSERT_TRUE(playSet());

    ASSERT_GE(shown.seen().size(), 6);
    for (const QString& caption : shown.seen())
        EXPECT_TRUE(isLetter(caption)) << caption.toStdString();
    // Every letter came with its spoken name in capitals on the meaning line.
    for (const QString& caption : shown.seen())
        EXPECT_TRUE(meanings.seen().contains(player::spokenNameCaps(caption[0].unicode()))) << caption.toStdString();
    EXPECT_TRUE(status.seen().contains("Now Playing Random"));
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
    EXPECT_TRUE(form->StopRequested);
    EXPECT_FALSE(form->btnStop->isEnabled());
    // The player picks the repeat mode per item; the boxes it locked are free again.
    EXPECT_TRUE(form->RadioButtonRptChar->isChecked());
    EXPECT_TRUE(form->GroupBoxRpt->isEnabled());
    EXPECT_TRUE(form->ChkCustom->isEnabled());
}

TEST_F(RandomSetFlow, ASecondPlaySetRestartsAndTheOlderSetNeverResumes)
{
    checkRandomOnly({form->ChkLtr, form->ChkNum});
    test::LabelSampler shown(form->StaticTextShow);
    test::LabelSampler status(form->LabelStatus);
    QStringList returns;
    qsizetype shownAtRestart = -1;
    qsizetype shownAtStop = -1;

    when([&] { return shown.seen().size() >= 2; }, [&] {
        shownAtRestart = shown.seen().size();
        form->BtnPlaySelected->click();  // runs the new set nested, until stopped
        returns << "inner";
    });
    when([&] { return shownAtRestart >= 0 && shown.seen().size() >= shownAtRestart + 3; }, [&] {
        shownAtStop = shown.seen().size();
        form->btnStop->click();
    });

    ASSERT_TRUE(playSet());
    returns << "outer";

    // Both handlers returned, the nested one first.
    EXPECT_EQ(returns, QStringList({"inner", "outer"}));
    // The restart went through the dispatcher again.
    EXPECT_EQ(status.seen().count("Now Playing Random"), 2);
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
    // Nothing more was shown once the nested set had been stopped.
    ASSERT_GE(shownAtStop, 0);
    EXPECT_EQ(shown.seen().size(), shownAtStop);
    EXPECT_TRUE(form->StopRequested);
}

TEST_F(RandomSetFlow, StopDuringTheStartingWaitPlaysNothing)
{
    checkRandomOnly({form->ChkLtr});
    test::LabelSampler shown(form->StaticTextShow);
    test::LabelSampler status(form->LabelStatus);
    when([&] { return !form->StopRequested; }, [&] { form->btnStop->click(); });

    ASSERT_TRUE(playSet());
    EXPECT_TRUE(shown.seen().isEmpty());
    EXPECT_FALSE(status.seen().contains("Now Playing Random"));
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
}

TEST_F(RandomSetFlow, UncheckingEveryCategoryEndsWithAMessage)
{
    checkRandomOnly({form->ChkLtr});
    test::LabelSampler shown(form->StaticTextShow);
    test::ModalWatcher watcher;
    {
        // Only the release matters here, not what pressing "Go" starts.
        const QSignalBlocker quiet(form->ToggleBoxStartTest);
        form->ToggleBoxStartTest->setChecked(true);
    }
    when([&] { return !shown.seen().isEmpty(); }, [&] { form->ChkLtr->setChecked(false); });

    ASSERT_TRUE(playSet());
    EXPECT_EQ(watcher.texts(), QStringList({"Please choose a random character set"}));
    EXPECT_FALSE(form->ToggleBoxStartTest->isChecked());
    EXPECT_TRUE(form->StopRequested);
    EXPECT_FALSE(form->btnStop->isEnabled());
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");

    // With nothing checked from the start the message comes at once.
    ASSERT_TRUE(playSet());
    EXPECT_EQ(watcher.texts().size(), 2);
}

TEST_F(RandomSetFlow, WordCategoriesPlayWholeWithTheirMeaning)
{
    // Q codes only: every item is a Q code, shown whole (at most 6 characters)
    // with its meaning above it.
    checkRandomOnly({form->ChkQcode});
    test::LabelSampler shown(form->StaticTextShow);
    test::LabelSampler meanings(form->StaticDescText);
    stopWhen([&] { return shown.seen().size() >= 3; });

    ASSERT_TRUE(playSet());
    ASSERT_FALSE(shown.seen().isEmpty());
    for (const QString& caption : shown.seen()) {
        const auto code = std::find(player::QcodeTable.begin(), player::QcodeTable.end(), caption.toStdString());
        ASSERT_NE(code, player::QcodeTable.end()) << caption.toStdString();
        const std::string_view meaning = player::QcodeMeaningTable[std::size_t(code - player::QcodeTable.begin())];
        EXPECT_TRUE(meanings.seen().contains(QString::fromUtf8(meaning.data(), qsizetype(meaning.size()))));
    }
    EXPECT_TRUE(form->RadioButtonRptTxt->isChecked());
}

TEST_F(RandomSetFlow, CustomAmpersandIsRewrittenAndPlayedAsACharacter)
{
    form->selection->add("&&", "");
    checkRandomOnly({form->ChkCustom});
    test::LabelSampler shown(form->StaticTextShow);
    stopWhen([&] { return !shown.seen().isEmpty(); });

    ASSERT_TRUE(playSet());
    ASSERT_FALSE(shown.seen().isEmpty());
    EXPECT_EQ(shown.seen().first(), "&");
    EXPECT_EQ(form->selection->at(0).text, "&");
    EXPECT_TRUE(form->RadioButtonRptChar->isChecked());
}

TEST_F(RandomSetFlow, CustomWithAnEmptySelectionIsUnchecked)
{
    // The dispatcher unchecks it before playing; the letters play on.
    checkRandomOnly({form->ChkLtr, form->ChkCustom});
    test::LabelSampler shown(form->StaticTextShow);
    stopWhen([&] { return !shown.seen().isEmpty(); });

    ASSERT_TRUE(playSet());
    EXPECT_FALSE(form->ChkCustom->isChecked());
    EXPECT_TRUE(isLetter(shown.seen().value(0)));
}

TEST_F(RandomSetFlow, ChangingTheSourceStopsPlaybackAndShowsItsPanel)
{
    struct Case {
        QRadioButton* from;
        QRadioButton* to;
        QGroupBox* panel;
        const char* goHint;
        const char* playHint;
    };
    const Case cases[] = {
        {form->RadioButtonRndTest, form->RadioButtonSeqTest, form->GroupBoxSeq,
         "Choose a sequence set and run your test", "Play sequence selected items"},
        {form->RadioButtonRndTest, form->RadioButtonFile, form->GroupBoxFile, "Choose a text file and run your test",
         "Play sequence from selected file"},
        {form->RadioButtonSeqTest, form->RadioButtonRndTest, form->GroupBoxRnd,
         "Choose a random set and run your test", "Play random selected items"},
    };
    EXPECT_EQ(form->BtnPlaySelected->toolTip(), "Generate random selected items");
    checkRandomOnly({form->ChkLtr});
    checkSequenceOnly({form->ChkSeq1});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.playHint);
        c.from->setChecked(true);
        test::LabelSampler shown(form->StaticTextShow);
        when([&] { return !shown.seen().isEmpty(); }, [&] { c.to->click(); });

        ASSERT_TRUE(playSet());
        EXPECT_FALSE(shown.seen().isEmpty());
        EXPECT_TRUE(form->StopRequested);
        EXPECT_FALSE(form->btnStop->isEnabled());
        EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
        EXPECT_TRUE(c.to->isChecked());
        for (QGroupBox* panel : {form->GroupBoxRnd, form->GroupBoxSeq, form->GroupBoxFile})
            EXPECT_EQ(panel->isVisible(), panel == c.panel) << panel->objectName().toStdString();
        EXPECT_EQ(form->ToggleBoxStartTest->toolTip(), c.goHint);
        EXPECT_EQ(form->BtnPlaySelected->toolTip(), c.playHint);
    }
}
