// The main window on a screen at 200 % (a 4K screen as desktops usually scale
// it), with the toolkit's usual font and with a larger desktop font: no control
// is squeezed below the width its caption needs.
#include "audio/AudioEngine.h"
#include "support/TestSupport.h"
#include "ui/Display.h"
#include "ui/FormMain.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QStyleOptionGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace ditmora;

namespace {

// This test program draws everything at twice the pixels: the scale has to be
// set before the application object exists, which the shared main() makes.
const bool scaledTwice = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

// The desktop's font size in points; 0 keeps the toolkit's own.
class HiDpiTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scaledTwice);
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
        savedFont_ = QApplication::font();
        if (GetParam() > 0) {
            QFont font = savedFont_;
            font.setPointSize(GetParam());
            QApplication::setFont(font);
        }
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        form->resize(862, 520);
        form->show();
        ASSERT_TRUE(test::waitUntil([&] { return form->isVisible() && form->PanelMain->height() == 260; }, 5000));
    }

    // The width `w` needs so that nothing it shows is cut: its size hint, but
    // where that hint is a preference rather than a need, what it shows:
    // - a push button: its icon and caption inside its frame (the style's own
    //   minimum button width, 80 px in Fusion, is a preference);
    // - a text entry: its minimum (the hint is a default length; text scrolls);
    // - a group box: its title (its controls are checked one by one);
    // - any other container: nothing of its own.
    static int neededWidth(QWidget* w)
    {
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            option.textAlignment = box->alignment();
            return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box).right() + 1;
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const int frame = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            return button->fontMetrics().horizontalAdvance(button->text()) + icon + frame;
        }
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractScrollArea*>(w))
            return w->minimumSizeHint().width();
        if (w->layout())
            return 0;
        return w->sizeHint().width();
    }

    // Every shown control under `area` at least as wide as it needs. Qt's own
    // parts of a control (a spin box's edit field) go with the control, and the
    // big display ignores its hint on purpose: it takes whatever space is left.
    void expectNothingSqueezed(QWidget* area, const char* state)
    {
        QCoreApplication::processEvents();
        int judged = 0;
        for (QWidget* w : area->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(form.get()) || w->objectName().startsWith("qt_") ||
                w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored || !w->sizeHint().isValid())
                continue;
            QString name = w->objectName();
            if (name.isEmpty())
                name = QString::fromLatin1(w->metaObject()->className()) + " in " + w->parentWidget()->objectName();
            EXPECT_GE(w->width(), neededWidth(w)) << state << ", font " << QApplication::font().toString().toStdString()
                                                  << ": " << name.toStdString();
            ++judged;
        }
        EXPECT_GT(judged, 0) << state;
    }

    void TearDown() override
    {
        form.reset();
        QApplication::setFont(savedFont_);
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;

private:
    QFont savedFont_;
};

TEST_P(HiDpiTest, NoControlIsNarrowerThanItsCaptionNeeds)
{
    expectNothingSqueezed(form.get(), "random sets");
    form->RadioButtonSeqTest->setChecked(true);
    expectNothingSqueezed(form->GroupBoxSeq, "sequence sets");
    form->RadioButtonFile->setChecked(true);
    expectNothingSqueezed(form->GroupBoxFile, "text file");
    form->display->setPanelHeight(420);
    form->GroupBoxTest->show();
    expectNothingSqueezed(form->GroupBoxTest, "self test");
}

INSTANTIATE_TEST_SUITE_P(Fonts, HiDpiTest, ::testing::Values(0, 11, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? std::to_string(info.param) + "pt" : std::string("ToolkitFont");
                         });

}  // namespace
