// "Play set" with the sequence source: the sets in their order, with their
// meaning lines, through the real window.
#include "FlowFixture.h"

#include "player/SelectionList.h"
#include "player/SequenceTable.h"
#include "player/SetScript.h"
#include "support/LabelSampler.h"
#include "support/TestSupport.h"

#include <QSignalBlocker>

using namespace ditmora;

namespace {

class SequenceFlow : public test::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        form->RadioButtonSeqTest->setChecked(true);
        // No pause after a character: the order is what matters here.
        form->SpinEditSeparation->setValue(0);
    }
};

QStringList characters(const std::string& chars)
{
    QStringList list;
    for (char c : chars)
        list << QString(QChar::fromLatin1(c));
    return list;
}

QStringList spokenNames(const std::string& chars)
{
    QStringList list;
    for (char c : chars)
        list << player::spokenNameCaps(static_cast<unsigned char>(c));
    return list;
}

}  // namespace

TEST_F(SequenceFlow, EachSetPlaysItsCharactersInOrderWithTheirMeanings)
{
    struct Case {
        QCheckBox* box;
        std::string chars;
        QStringList meanings;
    };
    const Case cases[] = {
        {form->ChkSeq1, "EISH5TMO0",
         {"ECHO", "INDIA", "SIERRA", "HOTEL", "5", "TANGO", "MIKE", "OSCAR", "0"}},
        {form->ChkSeq4, "RPFLKCX/.;",
         {"ROMEO", "PAPA", "FOXTROT", "LIMA", "KILO", "CHARLIE", "X-RAY", "SLASH", "DOT", "SEMICOLON"}},
        // The digits show no meaning at all.
        {form->ChkSeqNumber, "0123456789", {}},
        // Both runs of the specials, the codes without Morse code left out.
        {form->ChkSeqSpc, player::SequenceSpecials(), spokenNames(player::SequenceSpecials())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chars);
        checkSequenceOnly({c.box});
        test::LabelSampler shown(form->StaticTextShow);
        test::LabelSampler meanings(form->StaticDescText);
        const qsizetype count = qsizetype(c.chars.size());
        // One character into the next cycle: the set starts over from its first.
        stopWhen([&] { return shown.seen().size() > count; });

        ASSERT_TRUE(playSet());
        QStringList expected = characters(c.chars);
        expected << expected.first();
        EXPECT_EQ(shown.seen().mid(0, count + 1), expected);
        EXPECT_EQ(meanings.seen().mid(0, c.meanings.size()), c.meanings);
        if (c.meanings.isEmpty())
            EXPECT_TRUE(meanings.seen().isEmpty());
        EXPECT_TRUE(form->RadioButtonRptChar->isChecked());
    }
}

TEST_F(SequenceFlow, UncheckingASetEndsItAfterTheCurrentCharacter)
{
    checkSequenceOnly({form->ChkAlphabet, form->ChkSeqNumber});
    test::LabelSampler shown(form->StaticTextShow);
    when([&] { return shown.seen().contains("C"); }, [&] { form->ChkAlphabet->setChecked(false); });
    stopWhen([&] { return shown.seen().contains("2"); });

    ASSERT_TRUE(playSet());
    EXPECT_EQ(shown.seen().mid(0, 6), QStringList({"A", "B", "C", "0", "1", "2"}));
}

TEST_F(SequenceFlow, CustomItemsPlayInListOrder)
{
    form->selection->add("QRL", "Frequency Busy");
    form->selection->add("&&", "");
    form->selection->add("K", "");
    checkSequenceOnly({form->ChkSeqCustom});
    test::LabelSampler shown(form->StaticTextShow);
    test::LabelSampler meanings(form->StaticDescText);
    stopWhen([&] { return shown.seen().contains("K"); });

    ASSERT_TRUE(playSet());
    // The word shows whole (the caption is cleared after each of its characters).
    QStringList distinct = shown.seen();
    distinct.removeDuplicates();
    EXPECT_EQ(distinct, QStringList({"QRL", "&", "K"}));
    EXPECT_EQ(meanings.seen().mid(0, 3), QStringList({"Frequency Busy", "AMPERSAND", "KILO"}));
    // The ampersand entry is an ordinary character from its first play on.
    EXPECT_EQ(form->selection->at(1).text, "&");
    EXPECT_TRUE(form->RadioButtonRptChar->isChecked());
}

TEST_F(SequenceFlow, NoSetToPlayEndsWithAMessage)
{
    // "Custom" with an empty selection is unchecked, which leaves no set.
    checkSequenceOnly({form->ChkSeqCustom});
    test::ModalWatcher watcher;
    {
        const QSignalBlocker quiet(form->ToggleBoxStartTest);
        form->ToggleBoxStartTest->setChecked(true);
    }

    ASSERT_TRUE(playSet());
    EXPECT_FALSE(form->ChkSeqCustom->isChecked());
    EXPECT_EQ(watcher.texts(), QStringList({"Please choose a sequence character set"}));
    EXPECT_FALSE(form->ToggleBoxStartTest->isChecked());
    EXPECT_TRUE(form->StopRequested);
    EXPECT_FALSE(form->btnStop->isEnabled());
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
}

TEST_F(SequenceFlow, StopDuringTheStartingWaitPlaysNothing)
{
    // The sequence player clears the stop flag when it starts; a Stop pressed
    // before it started must still hold.
    checkSequenceOnly({form->ChkSeq1});
    test::LabelSampler shown(form->StaticTextShow);
    test::LabelSampler status(form->LabelStatus);
    when([&] { return !form->StopRequested; }, [&] { form->btnStop->click(); });

    ASSERT_TRUE(playSet());
    EXPECT_TRUE(shown.seen().isEmpty());
    EXPECT_FALSE(status.seen().contains("Now Playing Sequences"));
    EXPECT_TRUE(form->StopRequested);
}

TEST_F(SequenceFlow, ANestedPlaySetDuringTheStartingWaitEndsBothRuns)
{
    checkSequenceOnly({form->ChkSeq7});
    test::LabelSampler shown(form->StaticTextShow);
    QStringList returns;
    qsizetype shownAtStop = -1;
    // The second press comes while the first still waits to start.
    when([&] { return !form->StopRequested; }, [&] {
        form->BtnPlaySelected->click();
        returns << "inner";
    });
    when([&] { return shown.seen().size() >= 2; }, [&] {
        shownAtStop = shown.seen().size();
        form->btnStop->click();
    });

    ASSERT_TRUE(playSet());
    returns << "outer";
    EXPECT_EQ(returns, QStringList({"inner", "outer"}));
    EXPECT_EQ(shown.seen().size(), shownAtStop);
    EXPECT_TRUE(form->StopRequested);
}
