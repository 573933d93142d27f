// Every caption and text of the main window stays readable under a light and a
// dark desktop palette, while the colours the display and the result panel fix
// for themselves stay as they are. What counts is what is drawn: each text is
// rendered with and without its characters, and the pixels that differ are the
// text, read against what lies under them.
#include "audio/AudioEngine.h"
#include "player/ItemPlayer.h"
#include "support/TestSupport.h"
#include "widgets/Contrast.h"
#include "ui/Display.h"
#include "ui/ExampleServer.h"
#include "ui/FormMain.h"
#include "ui/FrmInfo.h"
#include "ui/FrmUpdate.h"
#include "update/UpdateSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace ditmora;

namespace {

QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), dim(120, 120, 120);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, dim);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, dim);
    return p;
}

// A text-bearing control and how to take its characters away and give them back.
QString textOf(QWidget* w)
{
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->title();
    return w->property("text").toString();
}

void setTextOf(QWidget* w, const QString& text)
{
    if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(text);
    else
        w->setProperty("text", text);
}

bool carriesText(QWidget* w)
{
    return qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) ||
           qobject_cast<QLineEdit*>(w);
}

struct Reading {
    QString name;
    double contrast = 0;  // of the clearest text pixel against what is under it
    bool enabled = true;
};

class ReadabilityTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        savedStyle_ = QApplication::style()->name();
        savedPalette_ = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(dark() ? darkPalette() : QApplication::style()->standardPalette());

        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        form->resize(862, 520);
        form->show();
        ASSERT_TRUE(test::waitUntil([&] { return form->isVisible() && form->PanelMain->height() == 260; }, 5000));
    }
    void TearDown() override
    {
        form.reset();
        QApplication::setStyle(QStyleFactory::create(savedStyle_));
        QApplication::setPalette(savedPalette_);
    }

    bool dark() const { return GetParam(); }

    // Every visible text-bearing control inside `area`, as the window draws it.
    std::vector<Reading> read(QWidget* area)
    {
        QWidget* top = area->window();
        auto* scroll = top->findChild<QScrollArea*>("PanelScroll");
        std::vector<Reading> readings;
        QList<QWidget*> widgets = area->findChildren<QWidget*>();
        widgets.prepend(area);
        for (QWidget* w : widgets) {
            // The control panel scrolls when its content is taller than the panel.
            if (scroll && scroll->widget()->isAncestorOf(w))
                scroll->ensureWidgetVisible(w, 0, 0);
            QCoreApplication::processEvents();
            // Only what is wholly in sight: a control partly scrolled away may
            // have its text outside the part that is drawn.
            if (!carriesText(w) || !w->isVisible() || w->visibleRegion().boundingRect() != w->rect() ||
                textOf(w).trimmed().isEmpty())
                continue;
            const QRect rect(w->mapTo(top, QPoint(0, 0)), w->size());
            const QImage with = top->grab(rect).toImage();
            const QString text = textOf(w);
            setTextOf(w, QString());
            const QImage without = top->grab(rect).toImage();
            setTextOf(w, text);
            double best = 1.0;
            for (int y = 0; y < std::min(with.height(), without.height()); ++y)
                for (int x = 0; x < std::min(with.width(), without.width()); ++x)
                    if (with.pixel(x, y) != without.pixel(x, y))
                        best = std::max(best, ui::contrastRatio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))));
            QString name = w->objectName();
            if (name.isEmpty() || name.startsWith("qt_"))
                name = w->parentWidget()->objectName() + " / \"" + text + "\"";
            readings.push_back({name, best, w->isEnabled()});
        }
        return readings;
    }

    void expectReadable(QWidget* area)
    {
        // 4.5:1 is the usual floor for body text. A disabled control is dimmed
        // on purpose, as far as the desktop's colours dim it, and no further.
        const QPalette& p = QApplication::palette();
        const double dimmed = std::min(
            ui::contrastRatio(p.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Disabled, QPalette::Window)),
            ui::contrastRatio(p.color(QPalette::Disabled, QPalette::ButtonText), p.color(QPalette::Disabled, QPalette::Button)));
        for (const Reading& r : read(area)) {
            const double floor = r.enabled ? ui::kReadableContrast : std::min(ui::kReadableContrast, 0.75 * dimmed);
            EXPECT_GE(r.contrast, floor) << (dark() ? "dark" : "light") << " palette: " << r.name.toStdString()
                                         << (r.enabled ? "" : " (disabled)");
        }
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;

private:
    QString savedStyle_;
    QPalette savedPalette_;
};

TEST_P(ReadabilityTest, EveryCaptionOfTheWindowReads)
{
    expectReadable(form.get());

    // The other set panels and the self-test group, shown in turn.
    form->RadioButtonSeqTest->setChecked(true);
    expectReadable(form->GroupBoxSeq);
    form->RadioButtonFile->setChecked(true);
    form->Memo1->setPlainText("CQ CQ DE QX7RTV");
    expectReadable(form->GroupBoxFile);
    form->display->setPanelHeight(420);
    form->GroupBoxTest->show();
    form->EditSelfTest->setEnabled(true);
    form->EditSelfTest->setText("PARIS");
    expectReadable(form->GroupBoxTest);
}

TEST_P(ReadabilityTest, ThePlayingLinesReadWhileTheStopButtonIsLit)
{
    form->ChkDitDah->setChecked(true);
    form->StaticTextDitDah->show();
    form->StaticTextDitDah->setText("DI DAH");
    form->display->ShowMeaning("Alpha", true);
    form->display->showCharacter("A", 1, 'A', false);
    form->itemPlayer->SetPlayingState(true);
    expectReadable(form.get());
}

TEST_P(ReadabilityTest, ColoursTheProgramFixesStayAsTheyAre)
{
    // The start-up caption of the display is navy, whatever the desktop's colours.
    EXPECT_EQ(form->StaticTextShow->palette().color(QPalette::WindowText), toQColor(kNavy));
    // The chosen pair, and the synesthetic pair, colour the display lines exactly.
    form->display->showCharacter("E", 1, 'E', false);
    for (QLabel* line : {form->StaticTextShow, form->StaticTextDitDah, form->StaticDescText}) {
        EXPECT_EQ(line->palette().color(QPalette::WindowText), toQColor(0x4080FF)) << line->objectName().toStdString();
        EXPECT_EQ(line->palette().color(QPalette::Window), toQColor(kNavy)) << line->objectName().toStdString();
    }
    form->ChkSynesthetic->setChecked(true);
    form->display->showCharacter("E", 1, 'E', false);
    EXPECT_EQ(form->StaticTextShow->palette().color(QPalette::WindowText), toQColor(0x7CFC00));
    EXPECT_EQ(form->StaticTextShow->palette().color(QPalette::Window), toQColor(kBlack));

    // The "Self Test" button is olive, as drawn, up and down.
    QCoreApplication::processEvents();
    const QImage selfTest = form->ToggleSelfTest->grab().toImage();
    EXPECT_EQ(QColor(selfTest.pixel(4, 4)), QColor(0x80, 0x80, 0x00));

    // The result panel: yellow on dark green, as drawn.
    form->display->setPanelHeight(420);
    form->GroupBoxTest->show();
    QCoreApplication::processEvents();
    const QImage panel = form->PanelTestResult->grab().toImage();
    EXPECT_EQ(QColor(panel.pixel(2, 2)), QColor(0x00, 0x40, 0x00));
}

// The clearest contrast of a label's picture against what lies under it.
double pictureContrast(QLabel* label)
{
    QCoreApplication::processEvents();
    const QPixmap picture = label->pixmap();
    const QImage with = label->grab().toImage();
    label->setPixmap(QPixmap());
    const QImage without = label->grab().toImage();
    label->setPixmap(picture);
    double best = 1.0;
    for (int y = 0; y < std::min(with.height(), without.height()); ++y)
        for (int x = 0; x < std::min(with.width(), without.width()); ++x)
            best = std::max(best, ui::contrastRatio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))));
    return best;
}

TEST_P(ReadabilityTest, ThePicturesAndTheCustomManagerRead)
{
    // Pictures are not text: 3:1 is the usual floor for graphics.
    form->imgHeadP->show();
    for (QLabel* picture : {form->imgHeadP, form->imgHeadP1})
        EXPECT_GE(pictureContrast(picture), 3.0) << (dark() ? "dark" : "light") << " palette: "
                                                 << picture->objectName().toStdString();
    form->ChkCustom->setChecked(true);
    ASSERT_TRUE(test::waitUntil([&] { return form->GroupBoxCusContainer->isVisible(); }, 5000));
    expectReadable(form->GroupBoxCusContainer);
}

TEST_P(ReadabilityTest, TheAboutAndUpdateDialogsRead)
{
    const update::UpdateSettings settings = test::withServer();
    ui::FrmInfo about(settings);
    about.show();
    ASSERT_TRUE(test::waitUntil([&] { return about.isVisible() && !about.PanelInfo1->text().isEmpty(); }, 5000));
    expectReadable(&about);
    ui::FrmUpdate update(settings, engine);
    update.show();
    ASSERT_TRUE(test::waitUntil([&] { return update.isVisible(); }, 5000));
    update.StatusBar1->showMessage("Press Install to get the new version");
    expectReadable(&update);
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReadabilityTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
