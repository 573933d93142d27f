// One settings file, many windows: each saves only its own choices, at its own
// time, and none loses what another saved, nor the user's comments and keys
// the program does not know.
#include "ui/Settings.h"
#include "audio/AudioEngine.h"
#include "practice/CourseWindow.h"
#include "settings/Catalogue.h"
#include "settings/SettingsFile.h"
#include "practice/DrillWindow.h"
#include "stats/LearnerHistory.h"
#include "ui/FormMain.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ditmora;

namespace {

// A hand-kept file: a leading comment, a section the program does not know whose value carries ";"
// text, and two keys of the main window's section.
constexpr char kUsersFile[] =
    "; kept by hand: my own notes\n"
    "[Mine]\n"
    "Colour=green ; not a setting\n"
    "\n"
    "[Settings]\n"
    "Speed=30\n"
    "QMark=0\n";

// Before each test a fresh temporary folder gets the user's file; text() returns the file's
// current bytes, or empty bytes when it cannot be opened.
class SharedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("ditmora.ini");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes when SetUp returns, so the bytes are on disk before a test opens the
        // path.
        file.write(kUsersFile);
    }

    QByteArray text() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The user's first line must still open the file and the unknown key must still read back with
    // its ";" text whole.
    void expectTheUsersOwnLinesKept() const
    {
        const QByteArray now = text();
        EXPECT_TRUE(now.startsWith("; kept by hand: my own notes\n")) << now.data();
        settings::IniFile ini;
        ini.loadData(now.toStdString());
        EXPECT_EQ(ini.value("Mine", "Colour"), "green ; not a setting") << now.data();
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(SharedFileTest, ValuesStoredOneAfterAnotherFromSeparateHandlesAreAllKept)
{
    // Both opened before either saves, as two windows are.
    const settings::SettingsFile practice(path);
    // Two handles on the same path made before either stores, as two open windows hold them; each
    // store must keep what the other stored.
    const settings::SettingsFile spoken(path);
    EXPECT_EQ(practice.value(settings::panel::kSpeed), 30);

    ASSERT_TRUE(practice.store(settings::practice::kWeakFirst, true));
    ASSERT_TRUE(spoken.store(settings::spoken::kVerdict, true));
    ASSERT_TRUE(practice.store(settings::drill::kWpm, 33));

    // A new handle reads what is on disk now, not what either earlier handle remembers.
    const settings::IniFile ini = settings::SettingsFile(path).read();
    EXPECT_TRUE(settings::read(ini, settings::practice::kWeakFirst));
    EXPECT_TRUE(settings::read(ini, settings::spoken::kVerdict));
    EXPECT_EQ(settings::read(ini, settings::drill::kWpm), 33);
    EXPECT_EQ(settings::read(ini, settings::panel::kSpeed), 30);
    EXPECT_FALSE(settings::read(ini, settings::panel::kQuestionMark));
    expectTheUsersOwnLinesKept();

    // Without a file nothing is kept and nothing is written.
    const settings::SettingsFile none;
    // A handle with no path has nowhere to store, so store reports false and reads give the
    // fallback.
    EXPECT_FALSE(none.store(settings::drill::kWpm, 40));
    EXPECT_EQ(none.value(settings::drill::kWpm), settings::drill::kWpm.fallback);
}

TEST_F(SharedFileTest, TheCourseTheDrillAndTheMainWindowSavingInTurnLoseNothing)
{
    audio::AudioEngine engine;
    engine.open(-1);
    stats::LearnerHistory history(dir.filePath("history.sqlite"));
    course::CourseWindow course({&engine, path, [] { return 700; }, [] { return false; }});
    stats::DrillWindow::Sound sound;
    sound.settingsFile = path;
    stats::DrillWindow drill(engine, history, sound);
    ui::FormMain form(engine);
    app::LoadSettings(form, path);
    // LoadSettings took the user's Speed=30 from the file.
    ASSERT_EQ(form.SpinEditSpeed->value(), 30);

    drill.SpinDrillSpeed->setValue(33);
    course.SpinLesson->setValue(4);
    drill.ComboDrillTiming->setCurrentIndex(int(stats::DrillTiming::Classic));
    course.ChkAutoAdvance->setChecked(true);
    form.TrackBarPitch->setValue(7);
    ASSERT_TRUE(app::SaveSettings(form, path));
    // Set after the main window saved: the file holding 35 shows the drill saves its own change at
    // its own time, and the main window's save put back no older drill value.
    drill.SpinDrillSpeed->setValue(35);

    const settings::IniFile ini = settings::SettingsFile(path).read();
    EXPECT_EQ(settings::read(ini, settings::drill::kWpm), 35);
    EXPECT_EQ(settings::read(ini, settings::drill::kTiming), int(stats::DrillTiming::Classic));
    EXPECT_EQ(settings::read(ini, settings::koch::kLesson), 4);
    EXPECT_TRUE(settings::read(ini, settings::koch::kAutoAdvance));
    // Untouched by every window, the user's own speed and QMark values are kept.
    EXPECT_EQ(settings::read(ini, settings::panel::kSpeed), 30);
    EXPECT_EQ(settings::read(ini, settings::panel::kPitch), 7);
    EXPECT_FALSE(settings::read(ini, settings::panel::kQuestionMark));
    expectTheUsersOwnLinesKept();
}

// Every number the main window keeps is declared with its control's range, so
// a value from the file is limited before the control ever sees it.
TEST(PanelBindings, EveryKeptControlExistsAndANumberHasItsDeclaredRange)
{
    audio::AudioEngine engine;
    engine.open(-1);
    ui::FormMain form(engine);
    ASSERT_FALSE(app::panelBindings().empty());
    for (const app::PanelBinding& b : app::panelBindings()) {
        SCOPED_TRACE(b.control);
        // Each binding names exactly one of a number or a flag.
        ASSERT_NE(b.number == nullptr, b.flag == nullptr);
        if (b.flag) {
            const auto* box = form.findChild<QCheckBox*>(b.control);
            ASSERT_NE(box, nullptr);
            continue;
        }
        // A number's control is a spin box or, failing that, any slider, and either must have
        // exactly the declared min and max.
        if (const auto* spin = form.findChild<QSpinBox*>(b.control)) {
            EXPECT_EQ(spin->minimum(), b.number->min);
            EXPECT_EQ(spin->maximum(), b.number->max);
        } else {
            const auto* slider = form.findChild<QAbstractSlider*>(b.control);
            ASSERT_NE(slider, nullptr);
            EXPECT_EQ(slider->minimum(), b.number->min);
            EXPECT_EQ(slider->maximum(), b.number->max);
        }
    }
}

}  // namespace
