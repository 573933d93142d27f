// The custom manager driven through the real window (offscreen) and the real
// audio engine on SDL's dummy driver; what is heard is read back from the mixer.
#include "audio/AudioEngine.h"
#include "ui/custom/CustomManager.h"
#include "custom/CustomPages.h"
#include "player/FlowFixture.h"
#include "player/SelectionList.h"
#include "support/LabelSampler.h"
#include "support/TestSupport.h"
#include "support/ToneRecorder.h"
#include "widgets/ArrowButton.h"
#include "widgets/CheckGroup.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace ditmora;

namespace {

// CustomPagesTest pins the same place: PageItems(0)[3] is "&&".
constexpr int kAmpersandIndex = 3;  // "!", '"', "$", then "&"

// Adds a ToneRecorder on the fixture's audio engine, so a test can count the separate bursts of
// sound the mixer produced.
class CustomManagerTest : public test::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        // Made only after the base SetUp, so it attaches to the engine as that set-up left it.
        recorder = std::make_unique<test::ToneRecorder>(engine);
    }
    void TearDown() override
    {
        // Released before the base TearDown, the reverse of the set-up order.
        recorder.reset();
        FlowFixture::TearDown();
    }

    // page() is the check group of the category chosen in CmbCustomManager, and view() lists the
    // current selection; the two take turns on screen.
    ui::CheckGroup& page() { return *form->CheckGroupCustom; }
    ui::CheckGroup& view() { return *form->CheckGroupSelected; }

    // Prelisten is set before Custom is ticked, so it is already in the wanted state when the
    // panel opens.
    void openPanel(bool prelisten = false)
    {
        form->ChkPreLsn->setChecked(prelisten);
        form->ChkCustom->setChecked(true);
    }

    // Linear search by caption, giving -1 when absent. The ampersand must be looked up as "&&".
    int pageIndexOf(const QString& text)
    {
        for (int i = 0; i < page().count(); ++i)
            if (page().itemText(i) == text)
                return i;
        return -1;
    }

    // Clicks the item with this text on the given page, as the user would.
    void clickOnPage(int category, const QString& text)
    {
        // Choosing the category first swaps the page's items, so the lookup below sees the right
        // page.
        form->CmbCustomManager->setCurrentIndex(category);
        const int i = pageIndexOf(text);
        // A failed ASSERT here returns from this helper only, and the test goes on.
        ASSERT_GE(i, 0) << text.toStdString() << " on page " << category;
        page().item(i)->click();
    }

    QStringList viewTexts()
    {
        QStringList texts;
        for (int i = 0; i < view().count(); ++i)
            texts << view().itemText(i);
        return texts;
    }

    QStringList viewHints()
    {
        QStringList hints;
        for (int i = 0; i < view().count(); ++i)
            hints << view().item(i)->toolTip();
        return hints;
    }

    // Reads the list itself rather than the widgets, so a played ampersand shows as "&" here but
    // "&&" in the view.
    std::vector<std::string> selectionTexts()
    {
        std::vector<std::string> texts;
        for (const auto& entry : form->selection->entries())
            texts.push_back(entry.text);
        return texts;
    }

    // Bursts of sound heard once everything placed so far has played out.
    std::size_t burstsWhenQuiet()
    {
        // Waits until nothing is queued on the tone generator, then 300 ms more, so a burst still
        // fading is not cut in two or missed.
        EXPECT_TRUE(test::waitUntil([&] { return !engine.tone().busy(); }));
        // Let the mixer run well past the last sound so it is counted whole.
        QElapsedTimer settle;
        settle.start();
        test::waitUntil([&] { return settle.elapsed() > 300; });
        return recorder->bursts().size();
    }

    std::unique_ptr<test::ToneRecorder> recorder;
};

// The panel is visible exactly when at least one of the two Custom boxes is checked.
TEST_F(CustomManagerTest, EitherCustomBoxOpensThePanelAndItClosesWhenBothAreClear)
{
    const struct {
        bool random;
        bool sequence;
        bool open;
    } cases[] = {
        {true, false, true}, {false, true, true}, {true, true, true}, {false, false, false},
    };
    for (const auto& c : cases) {
        form->ChkCustom->setChecked(c.random);
        form->ChkSeqCustom->setChecked(c.sequence);
        EXPECT_EQ(form->GroupBoxCusContainer->isVisible(), c.open) << c.random << c.sequence;
    }
    // The category last shown is kept while the panel is closed.
    form->ChkCustom->setChecked(true);
    // Category 4 is chosen before Done closes the panel; reopening it through the sequence box
    // must come back on that page, with its 55 items.
    form->CmbCustomManager->setCurrentIndex(4);
    form->BtnSelectDone->click();
    EXPECT_FALSE(form->GroupBoxCusContainer->isVisible());
    form->ChkSeqCustom->setChecked(true);
    EXPECT_EQ(form->CmbCustomManager->currentText(), "Abv GVG-MSG");
    EXPECT_EQ(page().itemText(0), "GVG");
    EXPECT_EQ(page().count(), 55);
}

// The characters page lays its 53 boxes out in rows of 11, in bold 16-pixel text.
TEST_F(CustomManagerTest, CharactersPageHas53BoxesInElevenColumns)
{
    openPanel();
    ASSERT_TRUE(page().isVisible());
    EXPECT_FALSE(view().isVisible());
    EXPECT_EQ(form->CmbCustomManager->currentText(), "Characters");
    EXPECT_EQ(page().title(), "Custom Select (Max 50 elements)");
    ASSERT_EQ(page().count(), 53);
    // Box positions only hold once layout has run, so the test waits for item 11 to drop below
    // item 0 to start the second row.
    ASSERT_TRUE(test::waitUntil([&] { return page().item(11)->y() > page().item(0)->y(); }));

    const QPoint first = page().item(0)->pos();
    EXPECT_EQ(page().item(10)->y(), first.y());
    EXPECT_GT(page().item(10)->x(), first.x());
    EXPECT_EQ(page().item(11)->x(), first.x());
    EXPECT_GT(page().item(11)->y(), first.y());
    EXPECT_EQ(page().item(52)->x(), page().item(8)->x());  // 53 = 4 rows of 11 and 9
    EXPECT_EQ(page().item(0)->font().pixelSize(), 16);
    EXPECT_TRUE(page().item(0)->font().bold());

    // The ampersand shows once and is held as "&&"; the question mark is offered.
    EXPECT_EQ(page().itemText(kAmpersandIndex), "&&");
    // In a Qt caption "&&" shows one literal ampersand, so both the stored text and the box's own
    // caption carry it doubled.
    EXPECT_EQ(page().item(kAmpersandIndex)->text(), "&&");
    EXPECT_GE(pageIndexOf("?"), 0);
}

// At both window widths, the last page, which holds the longest captions, must give every box at
// least its size hint, shrinking the font no lower than kSmallestPixelSize.
TEST_F(CustomManagerTest, EveryCaptionShowsWholeOnTheWidestPage)
{
    openPanel();
    // The word endings page holds the longest captions ("ELECRAFT", "LONG WIRE").
    for (int width : {862, 1400}) {
        form->resize(width, form->height());
        form->CmbCustomManager->setCurrentIndex(custom::kPageCount - 1);
        // The page is only measured once it has widened to nearly the window width and its first
        // box has a size.
        ASSERT_TRUE(test::waitUntil([&] { return page().item(0)->width() > 0 && page().width() > width - 40; }));
        QCoreApplication::processEvents();
        for (int i = 0; i < page().count(); ++i) {
            QCheckBox* box = page().item(i);
            EXPECT_GE(box->width(), box->sizeHint().width())
                << box->text().toStdString() << " cut off at window width " << width;
        }
        EXPECT_LE(page().item(0)->font().pixelSize(), ui::CheckGroup::kItemPixelSize);
        EXPECT_GE(page().item(0)->font().pixelSize(), ui::CheckGroup::kSmallestPixelSize);
        form->CmbCustomManager->setCurrentIndex(0);
    }
    // Back on a page whose captions fit, the items are drawn at full size again.
    EXPECT_EQ(page().item(0)->font().pixelSize(), ui::CheckGroup::kItemPixelSize);
}

// The page title counts the picks still free and the view's title counts those made, so 50 picks
// bring them to 0 and 50.
TEST_F(CustomManagerTest, TheFiftyFirstPickIsRefusedWithAMessage)
{
    openPanel();
    for (int i = 0; i < player::SelectionList::kMaxEntries; ++i)
        page().item(i)->click();
    ASSERT_EQ(form->selection->size(), 50);
    EXPECT_EQ(page().title(), "Custom Select (Max 0 elements)");
    EXPECT_EQ(view().title(), "Item selected 50");

    // Collects the modal message texts shown from here on; exactly one is expected.
    test::ModalWatcher watcher;
    page().item(50)->click();
    EXPECT_EQ(watcher.texts(), QStringList({"Too many items selected"}));
    // The refused box is ticked back off and the list is left untouched.
    EXPECT_FALSE(page().item(50)->isChecked());
    EXPECT_EQ(form->selection->size(), 50);
    EXPECT_EQ(form->selection->indexOf(page().itemText(50).toStdString()), -1);
    EXPECT_EQ(page().title(), "Custom Select (Max 0 elements)");

    // Unticking one on the page makes room again.
    page().item(0)->click();
    page().item(50)->click();
    EXPECT_EQ(form->selection->size(), 50);
    // The freed place is taken at the end, index 49, not at the unticked item's old position.
    EXPECT_EQ(form->selection->at(49).text, page().itemText(50).toStdString());
    EXPECT_EQ(watcher.texts().size(), 1);
}

// Picks made across pages; removing the middle one must keep the other two in pick order, each
// with its own meaning as a tooltip. Characters and conjugations carry empty meanings.
TEST_F(CustomManagerTest, RemovingTheMiddleOfThreePicksKeepsOrderAndMeanings)
{
    const struct {
        std::pair<int, const char*> picks[3];
        QStringList kept;
        QStringList hints;
    } cases[] = {
        {{{1, "QRL"}, {0, "K"}, {2, "ABT"}}, {"QRL", "ABT"}, {"Frequency Busy", "About"}},
        {{{0, "K"}, {1, "QRL"}, {8, "THE"}}, {"K", "THE"}, {"", ""}},
    };
    for (const auto& c : cases) {
        form->selection->clear();
        openPanel();
        // The view is hidden while picking so that the page, not the view, takes the clicks.
        form->ChkShowSelected->setChecked(false);
        for (const auto& [category, text] : c.picks)
            clickOnPage(category, text);
        ASSERT_EQ(form->selection->size(), 3);

        form->ChkShowSelected->setChecked(true);
        ASSERT_EQ(view().count(), 3);
        // Clicking a ticked item in the view unticks it, which removes it from the list.
        view().item(1)->click();

        EXPECT_EQ(viewTexts(), c.kept);
        EXPECT_EQ(viewHints(), c.hints);
        EXPECT_EQ(view().title(), "Item selected 2");
        ASSERT_EQ(form->selection->size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(QString::fromStdString(form->selection->at(i).text), c.kept[i]);
            EXPECT_EQ(QString::fromStdString(form->selection->at(i).meaning), c.hints[i]);
        }
    }
}

TEST_F(CustomManagerTest, ClearAllThenLeavingTheViewShowsThePageUnticked)
{
    openPanel();
    clickOnPage(0, "E");
    clickOnPage(0, "T");
    clickOnPage(0, "&&");

    // While the view is shown, the arrows are hidden and the category combo and Prelisten are
    // disabled, so the pages cannot change underneath it.
    form->ChkShowSelected->setChecked(true);
    EXPECT_TRUE(view().isVisible());
    EXPECT_FALSE(page().isVisible());
    EXPECT_TRUE(form->BtnClearSelected->isVisible());
    EXPECT_FALSE(form->Arrow1->isVisible());
    EXPECT_FALSE(form->Arrow2->isVisible());
    EXPECT_FALSE(form->CmbCustomManager->isEnabled());
    EXPECT_FALSE(form->ChkPreLsn->isEnabled());
    EXPECT_EQ(viewTexts(), QStringList({"E", "T", "&&"}));
    EXPECT_EQ(view().title(), "Item selected 3");

    form->BtnClearSelected->click();
    EXPECT_TRUE(form->selection->empty());
    EXPECT_EQ(view().count(), 0);
    EXPECT_EQ(view().title(), "Item selected 0");

    // Leaving the view after Clear All must show page 0 with no box still ticked and the full 50
    // free.
    form->ChkShowSelected->setChecked(false);
    EXPECT_TRUE(page().isVisible());
    EXPECT_FALSE(view().isVisible());
    EXPECT_FALSE(form->BtnClearSelected->isVisible());
    EXPECT_TRUE(form->Arrow1->isVisible());
    EXPECT_TRUE(form->Arrow2->isVisible());
    EXPECT_TRUE(form->CmbCustomManager->isEnabled());
    EXPECT_TRUE(form->ChkPreLsn->isEnabled());
    EXPECT_EQ(page().title(), "Custom Select (Max 50 elements)");
    ASSERT_EQ(page().count(), 53);
    for (int i = 0; i < page().count(); ++i)
        EXPECT_FALSE(page().item(i)->isChecked()) << page().itemText(i).toStdString();
}

// Arrow1 steps back a page and Arrow2 forward. A beep sounds on pressing back on the first page,
// on arriving at the last page, and on pressing forward there. Any other step must queue no sound
// at all.
TEST_F(CustomManagerTest, ArrowsStepThroughThePagesAndBeepAtEitherEnd)
{
    openPanel();
    EXPECT_EQ(form->Arrow1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form->Arrow1->color(), QColor("#007FC0"));
    EXPECT_EQ(form->Arrow2->color(), QColor("#007FC0"));

    struct Step {
        ui::ArrowButton* arrow;
        int index;
        bool beep;
    };
    std::vector<Step> steps;
    steps.push_back({form->Arrow1, 0, true});  // backward on the first page
    for (int k = 1; k < custom::kPageCount; ++k)
        steps.push_back({form->Arrow2, k, k == custom::kPageCount - 1});
    steps.push_back({form->Arrow2, custom::kPageCount - 1, true});  // forward on the last
    steps.push_back({form->Arrow1, custom::kPageCount - 2, false});

    std::size_t beeps = 0;
    for (const Step& step : steps) {
        step.arrow->click();
        const std::string where = step.arrow->objectName().toStdString() + " to " + std::to_string(step.index);
        EXPECT_EQ(form->CmbCustomManager->currentIndex(), step.index) << where;
        // After each step, the page shows exactly the items that PageItems gives for the new
        // index.
        EXPECT_EQ(std::size_t(page().count()), custom::PageItems(step.index).size()) << where;
        if (!step.beep)
            EXPECT_FALSE(engine.tone().busy()) << where << ": nothing should have been placed";
        if (step.beep) {
            // Heard whole and followed by silence, so the next beep is a burst of its own.
            ++beeps;
            // Beeps are counted cumulatively; each must arrive as a burst of its own, so the count
            // after the nth beep is n.
            EXPECT_EQ(burstsWhenQuiet(), beeps) << where;
        }
    }
    // The final back step must have added no burst.
    EXPECT_EQ(burstsWhenQuiet(), beeps);
}

// Confuse forces repeat to 1 and separation to 0 and disables those spin boxes and Hide Text,
// putting a Confuse note in the repeat tooltip. Turning it off gives back the earlier values and
// tooltip.
TEST_F(CustomManagerTest, ConfuseKeepsRepeatAndSeparationAndGivesThemBack)
{
    form->SpinEditRpt->setValue(4);
    form->SpinEditSeparation->setValue(3);
    form->SpinEditRpt->setToolTip("repeat hint");
    openPanel();

    form->ChkConfused->setChecked(true);
    EXPECT_EQ(form->SpinEditRpt->value(), 1);
    EXPECT_EQ(form->SpinEditSeparation->value(), 0);
    for (QWidget* w : {static_cast<QWidget*>(form->SpinEditRpt), static_cast<QWidget*>(form->SpinEditSeparation),
                       static_cast<QWidget*>(form->ChkHideText)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form->SpinEditRpt->toolTip().contains("Confuse"));

    form->ChkConfused->setChecked(false);
    EXPECT_EQ(form->SpinEditRpt->value(), 4);
    EXPECT_EQ(form->SpinEditSeparation->value(), 3);
    for (QWidget* w : {static_cast<QWidget*>(form->SpinEditRpt), static_cast<QWidget*>(form->SpinEditSeparation),
                       static_cast<QWidget*>(form->ChkHideText)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(form->SpinEditRpt->toolTip(), "repeat hint");

    // Any change of the random set's "Custom" box turns Confuse off.
    form->ChkConfused->setChecked(true);
    // Unticking Custom turns Confuse off through the same path, so repeat and separation come back
    // as 4 and 3.
    form->ChkCustom->setChecked(false);
    EXPECT_FALSE(form->ChkConfused->isChecked());
    EXPECT_EQ(form->SpinEditRpt->value(), 4);
    EXPECT_EQ(form->SpinEditSeparation->value(), 3);
    EXPECT_TRUE(form->SpinEditRpt->isEnabled());
}

TEST_F(CustomManagerTest, APickWhileASetPlaysStopsIt)
{
    form->RadioButtonSeqTest->setChecked(true);
    checkSequenceOnly({form->ChkSeq1});
    test::LabelSampler shown(form->StaticTextShow);
    form->ChkPreLsn->setChecked(true);
    // The action runs once the shown text is no longer empty, so the pick lands while the set is
    // playing.
    when([&] { return !shown.seen().isEmpty(); }, [&] {
        // Opening the panel while the set plays, then ticking an item.
        form->ChkSeqCustom->setChecked(true);
        const int i = pageIndexOf("E");
        page().item(i)->click();
    });

    // playSet succeeding means the set ended; the pick has to raise StopRequested for that to
    // happen.
    ASSERT_TRUE(playSet()) << "the pick did not end the set";
    EXPECT_TRUE(form->StopRequested);
    EXPECT_EQ(selectionTexts(), std::vector<std::string>{"E"});
}

TEST_F(CustomManagerTest, PrelistenSoundsTheEntryOnce)
{
    const struct {
        int category;
        const char* text;
        std::size_t elements;
    } cases[] = {
        {0, "&&", 5},  // one ampersand: .-...
        {1, "QRL", 11},
    };
    openPanel(true);
    std::size_t heard = 0;
    for (const auto& c : cases) {
        clickOnPage(c.category, c.text);
        heard += c.elements;
        EXPECT_EQ(burstsWhenQuiet(), heard) << c.text;
    }
    // Unticking sounds nothing; neither does a pick with Prelisten off.
    clickOnPage(1, "QRL");
    form->ChkPreLsn->setChecked(false);
    clickOnPage(0, "K");
    EXPECT_EQ(burstsWhenQuiet(), heard);
    EXPECT_EQ(selectionTexts(), (std::vector<std::string>{"&&", "K"}));
    EXPECT_TRUE(form->StopRequested);
}

TEST_F(CustomManagerTest, ThePlayedAmpersandIsStillThePagesAmpersand)
{
    openPanel();
    clickOnPage(0, "&&");
    form->BtnSelectDone->click();

    // Played once, the entry is held as "&".
    form->RadioButtonSeqTest->setChecked(true);
    // Only the custom sequence is played, and it stops as soon as the ampersand has been shown.
    checkSequenceOnly({form->ChkSeqCustom});
    test::LabelSampler shown(form->StaticTextShow);
    stopWhen([&] { return shown.seen().contains("&"); });
    ASSERT_TRUE(playSet());
    ASSERT_EQ(selectionTexts(), std::vector<std::string>{"&"});

    // The page still ticks it, the view shows one ampersand, and unticking removes it.
    // ("Custom" of the random set is still checked: clearing the sequence box
    // opens the panel.)
    form->ChkSeqCustom->setChecked(false);
    ASSERT_TRUE(form->GroupBoxCusContainer->isVisible());
    ASSERT_EQ(form->CmbCustomManager->currentIndex(), 0);
    EXPECT_TRUE(page().item(kAmpersandIndex)->isChecked());
    EXPECT_EQ(form->selection->size(), 1);  // ticking it in code added nothing
    form->ChkShowSelected->setChecked(true);
    ASSERT_EQ(view().count(), 1);
    // The list holds "&", but the view still shows it doubled so Qt draws one ampersand.
    EXPECT_EQ(view().item(0)->text(), "&&");
    form->ChkShowSelected->setChecked(false);
    // Unticking the page box must match the stored "&" to the page's "&&" and remove it.
    page().item(kAmpersandIndex)->click();
    EXPECT_TRUE(form->selection->empty());
}

TEST_F(CustomManagerTest, ASecondPickOfTheAmpersandIsRefused)
{
    openPanel();
    // The list gains the played form of the ampersand behind the page's back.
    form->selection->add("&", "");
    // The page treats the stored "&" as its own ampersand, so this second pick is refused and the
    // box stays clear.
    page().item(kAmpersandIndex)->click();
    EXPECT_FALSE(page().item(kAmpersandIndex)->isChecked());
    EXPECT_EQ(selectionTexts(), std::vector<std::string>{"&"});
    EXPECT_EQ(page().title(), "Custom Select (Max 50 elements)");  // captions stay as they were
}

// Done with an empty list unchecks Custom, and with a pick it leaves Custom checked. Whether the
// panel stays open depends on the sequence box.
TEST_F(CustomManagerTest, DoneClosesThePanelAndLetsAnEmptyPickGo)
{
    const struct {
        bool withPick;
        bool sequenceToo;
        bool customAfter;
        bool openAfter;
    } cases[] = {
        {true, false, true, false},
        {false, false, false, false},
        // Unchecking "Custom" runs its click handling, which opens the panel again
        // while the sequence set's box still asks for it.
        {false, true, false, true},
    };
    for (const auto& c : cases) {
        // Each case starts from both boxes clear and an empty list, so no state carries over from
        // the previous case.
        form->ChkCustom->setChecked(false);
        form->ChkSeqCustom->setChecked(false);
        form->selection->clear();
        if (c.withPick)
            form->selection->add("K", "");
        form->ChkSeqCustom->setChecked(c.sequenceToo);
        openPanel();
        form->BtnSelectDone->click();
        EXPECT_EQ(form->ChkCustom->isChecked(), c.customAfter) << c.withPick << c.sequenceToo;
        EXPECT_EQ(form->GroupBoxCusContainer->isVisible(), c.openAfter) << c.withPick << c.sequenceToo;
    }
}

TEST_F(CustomManagerTest, RefreshShowsAListFilledFromOutside)
{
    form->selection->add("QRL", "Frequency Busy");
    form->selection->add("&", "");
    form->selection->add("<b>X</b>", "<b>bold</b>");
    // refreshFromSelection rebuilds the view and the captions from a list filled without going
    // through the page.
    form->customManager->refreshFromSelection();

    EXPECT_EQ(viewTexts(), QStringList({"QRL", "&", "<b>X</b>"}));
    EXPECT_EQ(view().item(0)->toolTip(), "Frequency Busy");
    EXPECT_EQ(view().item(1)->text(), "&&");
    EXPECT_EQ(view().item(1)->toolTip(), "");
    // A meaning from a file is shown as the text it is, never as markup.
    EXPECT_TRUE(view().item(2)->toolTip().contains("&lt;b&gt;bold"));
    for (int i = 0; i < view().count(); ++i)
        EXPECT_TRUE(view().item(i)->isChecked());
    EXPECT_EQ(view().title(), "Item selected 3");
    // Three entries leave 47 of the 50 free.
    EXPECT_EQ(page().title(), "Custom Select (Max 47 elements)");

    openPanel();
    form->CmbCustomManager->setCurrentIndex(1);
    // The refresh also ticks matching page boxes, and since ticking in code adds nothing, the size
    // stays 3.
    EXPECT_TRUE(page().item(pageIndexOf("QRL"))->isChecked());
    EXPECT_EQ(form->selection->size(), 3);
}

}  // namespace
