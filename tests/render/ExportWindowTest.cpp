// "Export audio..." through the real window, offscreen: what "Play text" and
// "Play set" would play goes into a file; Cancel leaves nothing, and the window
// keeps answering while it renders.
#include "player/FlowFixture.h"
#include "player/SelectionList.h"
#include "render/RenderFixture.h"
#include "render/TapRecorder.h"
#include "settings/IniFile.h"
#include "practice/ExportAudioWindow.h"
#include "practice/PracticeMenu.h"
#include "ui/ExportPlanReader.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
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
    // Finds the export action by object name, checks it has a shortcut, triggers it and returns
    // the export window found under the form; null when either is missing, with a failure already
    // recorded.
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

    // Lists hidden and system entries too, so any leftover file an export left behind, whatever
    // its name, would show.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // Exports through the window and waits for the outcome.
    render::RenderResult exportAndWait(ui::ExportAudioWindow& window, const QString& file)
    {
        bool done = false;
        render::RenderResult outcome;
        const QMetaObject::Connection c = QObject::connect(
            &window, &ui::ExportAudioWindow::exportFinished, &window,
            [&](const render::RenderResult& result, const QString&) {
                outcome = result;
                done = true;
            });
        window.exportTo(file);
        // A failure is recorded when waitUntil returns false; the outcome is then left as
        // default-built.
        EXPECT_TRUE(test::waitUntil([&] { return done; }));
        QObject::disconnect(c);
        return outcome;
    }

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
    // The status line must report the write, e.g. begin "Wrote".
    EXPECT_TRUE(window->LabelExportStatus->text().startsWith("Wrote")) << window->LabelExportStatus->text().toStdString();

    // What "Play text" plays at the window's speed, pitch, repeats and volume.
    render::RenderSettings settings;
    settings.wpm = kFastWpm;
    settings.frequency = form->ToneFrequency;
    // The volume slider is scaled by 3276, e.g. a value of 10 gives a gain of 32760.
    settings.gain = std::uint16_t(form->TrackBarVolume->value() * 3276);
    // The file must equal, sample for sample, a direct render of the same text with these
    // settings.
    EXPECT_EQ(test::readBackStereo(file), test::renderSamples(test::textSource("CQ TEST"), settings));
    // The export leaves only the file asked for in the folder.
    EXPECT_EQ(files(), QStringList{"cq.flac"});
}

TEST_F(ExportWindowTest, CancelLeavesNoFileAndTheWindowAnswers)
{
    form->RadioButtonRndTest->setChecked(true);
    checkRandomOnly({form->ChkGroup});
    // 5 WPM with 600 minutes makes a render long enough to still be running when Cancel is
    // clicked.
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
    // Counts 10 ms timer ticks while the export runs; more than ten means the event loop kept
    // turning during the render.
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
    // Stops waiting also if the export finishes, so the done check below can fail instead of
    // hanging.
    ASSERT_TRUE(test::waitUntil([&] { return window->ProgressExport->value() > 0 || done; }));
    EXPECT_GT(ticks, 10);  // the event loop ran all along
    // The export must still be running so the click cancels work in progress.
    ASSERT_FALSE(done);
    window->BtnCancelExport->click();
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    EXPECT_EQ(outcome.status, render::RenderResult::Status::Cancelled);
    // No partial output, whether under the chosen name or any other, is left behind.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(files().isEmpty()) << files().join(", ").toStdString();
    EXPECT_FALSE(window->BtnCancelExport->isVisible());
    EXPECT_TRUE(window->BtnExport->isEnabled());
    EXPECT_EQ(window->LabelExportStatus->text(), "Cancelled; no file was written.");
}

TEST_F(ExportWindowTest, TheCustomPickIsWhatPlaySetPlays)
{
    // Played through the window and heard on the mixer's tap, then exported: the
    // file holds the same items in the same order, to the sample. The sequence
    // set plays the pick in the list's order; the random set draws from it, so
    // one entry keeps its order known.
    struct Case {
        QRadioButton* source;
        QCheckBox* custom;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {form->RadioButtonSeqTest, form->ChkSeqCustom, {{"QRL", "Frequency busy"}, {"&&", ""}, {"K", ""}, {"73", ""}}},
        {form->RadioButtonRndTest, form->ChkCustom, {{"CQ", ""}}},
    };
    // Voice and Confuse off, so the live play and the export hold only the picked items.
    form->chkVoice->setChecked(false);
    form->TrackBarVolume->setValue(13);
    form->ChkConfused->setChecked(false);
    for (const Case& c : cases) {
        form->selection->clear();
        for (const auto& [text, meaning] : c.entries)
            form->selection->add(text, meaning);
        c.source->setChecked(true);
        checkRandomOnly({});
        checkSequenceOnly({});
        c.custom->setChecked(true);

        ui::ExportAudioWindow* window = openExport();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->RadioExportSet->isEnabled());
        window->RadioExportSet->setChecked(true);
        window->ChkSpeakAnswers->setChecked(false);
        // Half a minute, i.e. 30 s of export.
        window->SpinExportMinutes->setValue(0.5);
        const QString file = dir.filePath("pick.wav");
        const render::RenderResult result = exportAndWait(*window, file);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        window->close();
        const std::vector<std::int16_t> exported = test::readBackStereo(file);
        // Frames of silence before the first sound in the file; used to line the live recording up
        // with it.
        const std::int64_t lead = test::firstSoundFrame(exported);
        ASSERT_GE(lead, 0);

        // Two cycles of the pick at least.
        constexpr std::int64_t kHeard = 4 * 22050;
        test::TapRecorder tap(engine);
        std::int64_t start = -1;
        // Places frame 0 of the export at the live sound's first frame minus the same lead, e.g.
        // sound at 10000 and a lead of 2000 give start 8000, and stops play once start + 88200
        // frames are recorded.
        stopWhen([&] {
            const std::int64_t sound = test::firstSoundFrame(tap.samples());
            start = sound - lead;
            return sound >= 0 && tap.recordedFrames() >= start + kHeard;
        });
        ASSERT_TRUE(playSet());
        ASSERT_GE(start, 0);
        const std::vector<std::int16_t> heard = tap.samples();
        // Sizes are in int16 values, two per stereo frame, hence the factor of 2.
        ASSERT_GE(std::int64_t(heard.size()), 2 * (start + kHeard));
        ASSERT_GE(std::int64_t(exported.size()), 2 * kHeard);
        std::size_t firstDiff = 0;
        // Walks both buffers value by value from the aligned start; firstDiff / 2 turns the index
        // of the first mismatch back into a frame.
        while (firstDiff < std::size_t(2 * kHeard) && heard[std::size_t(2 * start) + firstDiff] == exported[firstDiff])
            ++firstDiff;
        EXPECT_EQ(firstDiff, std::size_t(2 * kHeard)) << c.entries.front().first << ": first difference at frame "
                                                       << firstDiff / 2;
        // Removed so the next case writes pick.wav afresh.
        QFile::remove(file);
    }
}

TEST_F(ExportWindowTest, ConfuseGroupsGoBeforeEachPickedItem)
{
    // A single character and a word, so the plan must mark one as a character and the other not.
    form->selection->add("E", "");
    form->selection->add("TEST", "");
    form->RadioButtonSeqTest->setChecked(true);
    checkSequenceOnly({form->ChkSeqCustom});
    form->ChkConfused->setChecked(true);
    form->chkVoice->setChecked(false);
    ui::ExportAudioWindow* window = openExport();
    ASSERT_NE(window, nullptr);
    window->RadioExportSet->setChecked(true);
    window->ChkSpeakAnswers->setChecked(false);
    window->SpinExportMinutes->setValue(0.5);
    const QString file = dir.filePath("confuse.wav");
    const render::RenderResult result = exportAndWait(*window, file);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();

    // The window's pick and Confuse went into the export, drawn from its seed.
    const ui::ExportPlan& used = window->plan();
    ASSERT_EQ(used.set.custom.size(), 2u);
    EXPECT_EQ(used.set.custom[0].text, "E");
    EXPECT_TRUE(used.set.custom[0].isCharacter);
    EXPECT_EQ(used.set.custom[1].text, "TEST");
    EXPECT_FALSE(used.set.custom[1].isCharacter);
    EXPECT_TRUE(used.set.confuse);
    // 30 s matches the 0.5 minutes set above; rendered from the plan the window used, the same
    // draws must reproduce the file exactly.
    render::RenderSource source = used.set;
    source.asSet = true;
    source.seconds = 30;
    const std::vector<std::int16_t> exported = test::readBackStereo(file);
    EXPECT_TRUE(exported == test::renderSamples(source, used.settings));

    // Without Confuse the first character heard is the E, a lone dit; with it,
    // a distractor, which is never an E, comes first.
    source.confuse = false;
    const std::vector<std::int16_t> plain = test::renderSamples(source, used.settings);
    // Scans the left channel (even indices) for values of magnitude 2000 or more; a dot unit is
    // 22050 × 12 / 10 / kFastWpm frames, a silence over two units ends the first character, and
    // its span is returned in units.
    const auto firstCharacterFrames = [](const std::vector<std::int16_t>& s) {
        const std::int64_t unit = 22050 * 12 / 10 / kFastWpm;
        std::int64_t first = -1, last = -1;
        for (std::size_t i = 0; i < s.size(); i += 2) {
            if (std::abs(s[i]) < 2000)
                continue;
            const std::int64_t frame = std::int64_t(i / 2);
            if (first >= 0 && frame - last > 2 * unit)
                break;  // a character gap
            if (first < 0)
                first = frame;
            last = frame;
        }
        return double(last - first) / double(unit);
    };
    // A lone dit spans about one unit, so under 1.5; a span over 2 units cannot be one dit.
    EXPECT_LT(firstCharacterFrames(plain), 1.5);
    EXPECT_GT(firstCharacterFrames(exported), 2.0);
}

TEST_F(ExportWindowTest, ChoicesAreKeptInTheSettingsFile)
{
    const QString settings = dir.filePath("ditmora.ini");
    {
        QFile ini(settings);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // A key the window does not know and another section, to check that saving keeps them.
        ini.write("[ExportAudio]\nFutureKey=kept\n[Other]\nA=1\n");
    }
    const auto plan = [this] { return ui::readExportPlan(*form); };
    form->EditText->setText("CQ");
    {
        // Scoped so the first window is closed and destroyed before the second one reads the file.
        ui::ExportAudioWindow first(plan, settings);
        first.show();
        first.SpinExportMinutes->setValue(3.5);
        first.ChkSpeakAnswers->setChecked(true);
        first.SpinAnswerPause->setValue(2.5);
        const render::RenderResult result = exportAndWait(first, dir.filePath("lesson one.flac"));
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        first.close();
    }
    ui::ExportAudioWindow second(plan, settings);
    // The format, folder and file name come back from the exported path: the ".flac" suffix gives
    // Flac, the base name "lesson one" and the folder its directory.
    EXPECT_EQ(render::AudioFormat(second.ComboExportFormat->currentData().toInt()), render::AudioFormat::Flac);
    EXPECT_DOUBLE_EQ(second.SpinExportMinutes->value(), 3.5);
    EXPECT_TRUE(second.ChkSpeakAnswers->isChecked());
    EXPECT_DOUBLE_EQ(second.SpinAnswerPause->value(), 2.5);
    EXPECT_EQ(second.choices().folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(second.choices().fileName, "lesson one");

    // What the window does not know stays as it was.
    settings::IniFile ini;
    ini.load(settings);
    EXPECT_EQ(ini.value(settings::exporting::kSection, "FutureKey"), "kept");
    EXPECT_EQ(ini.value("Other", "A"), "1");
}

TEST_F(ExportWindowTest, ControlsAreNamedForWhatTheyDo)
{
    ui::ExportAudioWindow* window = openExport();
    ASSERT_NE(window, nullptr);
    // Only widgets whose object name begins upper case are checked; the others are skipped.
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
    // Both buttons carry a mnemonic, marked by '&' in their text.
    EXPECT_TRUE(window->BtnExport->text().contains('&'));
    EXPECT_TRUE(window->BtnCancelExport->text().contains('&'));
}

}  // namespace
