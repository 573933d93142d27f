// "Export audio..." through the real window, offscreen: what "Play text" and
// "Play set" would play goes into a file; Cancel leaves nothing, and the window
// keeps answering while it renders.
#include "player/FlowFixture.h"
#include "render/RenderFixture.h"
#include "ui/ExportAudioWindow.h"
#include "ui/PracticeMenu.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ditmora;

namespace {

class ExportWindowTest : public test::FlowFixture {
protected:
    ui::ExportAudioWindow* openExport()
    {
        auto* action = form->findChild<QAction*>("ActionExportAudio");
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        EXPECT_FALSE(action->shortcut().isEmpty());
        action->trigger();
        auto* window = form->findChild<ui::ExportAudioWindow*>("ExportAudioWindow");
        EXPECT_NE(window, nullptr);
        if (window)
            EXPECT_TRUE(window->isVisible());
        return window;
    }

    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir;
};

TEST_F(ExportWindowTest, TheTextGoesIntoTheFile)
{
    form->EditText->setText("CQ TEST");
    ui::ExportAudioWindow* window = openExport();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->RadioExportText->isChecked());
    EXPECT_FALSE(window->SpinExportMinutes->isEnabled());  // a text ends by itself

    bool done = false;
    render::RenderResult outcome;
    QObject::connect(window, &ui::ExportAudioWindow::exportFinished, window,
                     [&](const render::RenderResult& result, const QString&) {
                         outcome = result;
                         done = true;
                     });
    const QString file = dir.filePath("cq.flac");
    window->exportTo(file);
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_TRUE(window->LabelExportStatus->text().startsWith("Wrote")) << window->LabelExportStatus->text().toStdString();

    // What "Play text" plays at the window's speed, pitch and repeats.
    render::RenderSettings settings;
    settings.wpm = kFastWpm;
    settings.frequency = form->ToneFrequency;
    EXPECT_EQ(test::readBack(file).samples, test::renderSamples(test::textSource("CQ TEST"), settings));
    EXPECT_EQ(files(), QStringList{"cq.flac"});
}

TEST_F(ExportWindowTest, CancelLeavesNoFileAndTheWindowAnswers)
{
    form->RadioButtonRndTest->setChecked(true);
    checkRandomOnly({form->ChkGroup});
    form->SpinEditSpeed->setValue(5);
    ui::ExportAudioWindow* window = openExport();
    ASSERT_NE(window, nullptr);
    window->RadioExportSet->setChecked(true);
    ASSERT_TRUE(window->SpinExportMinutes->isEnabled());  // an endless set asks for a length
    window->SpinExportMinutes->setValue(600);

    bool done = false;
    render::RenderResult outcome;
    QObject::connect(window, &ui::ExportAudioWindow::exportFinished, window,
                     [&](const render::RenderResult& result, const QString&) {
                         outcome = result;
                         done = true;
                     });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);

    const QString file = dir.filePath("long lesson.mp3");
    window->exportTo(file);
    EXPECT_FALSE(window->BtnExport->isEnabled());
    // Past half a second the progress bar and Cancel show, and it moves.
    ASSERT_TRUE(test::waitUntil([&] { return window->BtnCancelExport->isVisible(); }));
    EXPECT_TRUE(window->ProgressExport->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return window->ProgressExport->value() > 0 || done; }));
    EXPECT_GT(ticks, 10);  // the event loop ran all along
    ASSERT_FALSE(done);
    window->BtnCancelExport->click();
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_EQ(outcome.status, render::RenderResult::Status::Cancelled);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(files().isEmpty()) << files().join(", ").toStdString();
    EXPECT_FALSE(window->BtnCancelExport->isVisible());
    EXPECT_TRUE(window->BtnExport->isEnabled());
    EXPECT_EQ(window->LabelExportStatus->text(), "Cancelled; no file was written.");
}

TEST_F(ExportWindowTest, ControlsAreNamedForWhatTheyDo)
{
    ui::ExportAudioWindow* window = openExport();
    ASSERT_NE(window, nullptr);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || !w->objectName().front().isUpper())
            continue;
        // A status label is read as "what: shown" through its own interface and
        // keeps no fixed name, so that each new text is announced.
        const QString name = qobject_cast<QLabel*>(w)
            ? QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name)
            : w->accessibleName();
        EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(window->BtnExport->text().contains('&'));
    EXPECT_TRUE(window->BtnCancelExport->text().contains('&'));
}

}  // namespace
