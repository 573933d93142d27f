// A whole self test as a keyboard user runs it: keys alone choose the set, start
// and stop the test, answer, skip and ask for a repeat; the answer field always
// has the focus when an answer is due.
#include "selftest/SelfTestFixture.h"

#include <QApplication>

namespace {

using namespace ditmora;

class KeyboardOnlyTest : public test::SelfTestFixture {
protected:
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "the keyboard focus was lost";
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    // Tabs forward until the named control has the focus, as a screen-reader user
    // listens for it; fails when a whole round of the chain does not reach it.
    void tabTo(const char* name)
    {
        for (int i = 0; i < 200; ++i) {
            if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == name)
                return;
            press(Qt::Key_Tab);
        }
        FAIL() << "Tab never reached " << name;
    }
};

TEST_F(KeyboardOnlyTest, WholeSelfTestByKeysAlone)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->SpinEditSpeed->setFocus();

    press(Qt::Key_F8);
    ASSERT_TRUE(form->ToggleSelfTest->isChecked());
    // The sequence set, by the arrows within the source's radio group...
    tabTo("RadioButtonRndTest");
    press(Qt::Key_Right);
    ASSERT_TRUE(form->RadioButtonSeqTest->isChecked());
    // ... and only its "A..Z" box, by Space.
    for (QCheckBox* box : sequenceBoxes()) {
        tabTo(box->objectName().toLatin1().constData());
        if (box->isChecked() != (box == form->ChkAlphabet))
            press(Qt::Key_Space);
    }
    ASSERT_TRUE(form->ChkAlphabet->isChecked());

    // A typed right, B skipped with Escape, C repeated with F7 and then typed;
    // F9 ends the test once three answers are listed.
    QStringList focusAtAnswer;
    bool repeated = false;
    onEachAnswer([&](int index) {
        focusAtAnswer << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        switch (index) {
        case 0:
            QTest::keyClicks(QApplication::focusWidget(), "a");
            break;
        case 1:
            press(Qt::Key_Escape);
            break;
        case 2:
            press(Qt::Key_F7);
            when([&] { return answers().RepeatRequest == false && form->PanelTestResult->text() == "Please type in"; },
                 [&] {
                     repeated = true;
                     QTest::keyClicks(QApplication::focusWidget(), "c");
                 });
            break;
        }
    });
    when([&] { return rowCount() >= 3; }, [&] { test::later(100, [&] { press(Qt::Key_F9); }); });
    ASSERT_TRUE(underWatchdog([&] { press(Qt::Key_F9); }, [&] { form->ToggleBoxStartTest->setChecked(false); }));

    ASSERT_EQ(rowCount(), 3);
    EXPECT_EQ(cell(0, 1), "A");
    EXPECT_TRUE(cell(0, 2).startsWith("Ok")) << cell(0, 2).toStdString();
    EXPECT_EQ(cell(1, 2), "Timeout");
    EXPECT_EQ(cell(2, 1), "C");
    EXPECT_TRUE(cell(2, 2).startsWith("Ok")) << cell(2, 2).toStdString();
    EXPECT_TRUE(repeated);
    EXPECT_EQ(form->PanelScore->text(), "2/3");
    EXPECT_FALSE(form->ToggleBoxStartTest->isChecked());
    for (const QString& name : focusAtAnswer)
        EXPECT_EQ(name, "EditSelfTest");

    // F8 leaves the self test; the focus stays in the window.
    press(Qt::Key_F8);
    EXPECT_FALSE(form->ToggleSelfTest->isChecked());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), form.get());
}

}  // namespace
