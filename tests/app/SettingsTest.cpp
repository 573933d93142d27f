// The settings file: how values are read, what a damaged or hand-edited file
// gives, a save that can never leave a broken file, and a round trip through a
// real close and a real start of the window.
#include "settings/DataFolder.h"
#include "ui/Lifecycle.h"
#include "ui/Settings.h"
#include "widgets/WindowPlacement.h"
#include "audio/AudioEngine.h"
#include "player/SelectionList.h"
#include "settings/IniFile.h"
#include "settings/ValueText.h"
#include "support/TestSupport.h"
#include "widgets/CheckGroup.h"
#include "ui/FormMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace ditmora;
using namespace ditmora::app;
using ditmora::settings::IniFile;
using ditmora::settings::parseInteger;
using ditmora::settings::parseBoolean;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(SettingsValues, IntegersAndBooleansAsAHandEditedFileHoldsThem)
{
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c : {Case{"18", 18}, Case{"-3", -3}, Case{"+7", 7}, Case{"", 42}, Case{"abc", 42},
                          Case{"12abc", 42}, Case{"1.5", 42}, Case{"+-1", 42}, Case{"-", 42},
                          Case{"99999999999", 42}, Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483647 - 1}})
        EXPECT_EQ(parseInteger(c.text, 42), c.expected) << '"' << c.text << '"';

    struct BoolCase {
        const char* text;
        bool fallback;
        bool expected;
    };
    for (const BoolCase& c : {BoolCase{"1", false, true}, BoolCase{"0", true, false}, BoolCase{"yes", true, false},
                              BoolCase{"", true, true}, BoolCase{"", false, false}, BoolCase{"10", false, true},
                              BoolCase{"true", true, false}})
        EXPECT_EQ(parseBoolean(c.text, c.fallback), c.expected) << '"' << c.text << '"';
}

TEST(IniFile, KeysAndSectionsIgnoreCaseAndUnknownLinesSurviveASave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ditmora.ini");
    writeAll(path, "; kept comment\r\n[settings]\r\nvolume=3\r\nMyOwnKey=hello\r\n[Extra]\r\nx=1\r\n");
    IniFile ini;
    ini.load(path);
    EXPECT_EQ(ini.value("Settings", "Volume"), "3");
    ini.setValue("SETTINGS", "VOLUME", "9");
    ASSERT_TRUE(ini.save(path));
    const QByteArray saved = readAll(path);
    EXPECT_TRUE(saved.contains("MyOwnKey = hello") || saved.contains("MyOwnKey=hello")) << saved.constData();
    EXPECT_TRUE(saved.contains("[Extra]"));
    EXPECT_TRUE(saved.contains("; kept comment"));
    IniFile again;
    again.load(path);
    EXPECT_EQ(again.value("Settings", "Volume"), "9");
}

TEST(IniFile, AByteOrderMarkAndCrLfLineEndsLoad)
{
    IniFile ini;
    ini.loadData("\xEF\xBB\xBF[Settings]\r\nSpeed=25\r\n");
    EXPECT_EQ(ini.value("Settings", "Speed"), "25");
}

// A stray byte-order mark inside a file starts a key, not a section. Written
// back as the first line, the next load takes it for the file's signature, and
// the rest of the line would turn into a section header that captures the keys
// after it: a junk line must not become the user's settings.
TEST(IniFile, AKeyThatBeginsWithAByteOrderMarkReadsBackAsTheSameKey)
{
    IniFile ini;
    ini.loadData("junk\n\xEF\xBB\xBF[settings]x=1\nSpeed=18\n[Settings]\nVolume=3\n");
    ASSERT_EQ(ini.value("Settings", "Speed"), "");
    IniFile again;
    again.loadData(ini.text());
    bool found = true;
    EXPECT_EQ(again.value("Settings", "Speed", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(again.value("Settings", "Volume"), "3");
    EXPECT_EQ(again.text(), ini.text());
}

// A save that cannot replace the file leaves it byte for byte as it was.
TEST(IniFile, AFailedSaveLeavesTheOldFileUntouched)
{
    QTemporaryDir dir;
    IniFile ini;
    ini.setValue("Settings", "Volume", "1");

    const QString readOnly = dir.filePath("readonly.ini");
    writeAll(readOnly, "[Settings]\nVolume=5\n");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    EXPECT_FALSE(ini.save(readOnly));
    EXPECT_EQ(readAll(readOnly), "[Settings]\nVolume=5\n");

    const QString folderInPlace = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkdir(folderInPlace));
    EXPECT_FALSE(ini.save(folderInPlace));
    EXPECT_TRUE(QFileInfo(folderInPlace).isDir());

    // Only the file itself is ever written: no stray temporary files remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The child side of the kill test: saves two different files in turn until it
// is killed.
TEST(IniFileSaver, SavesUntilKilled)
{
    const QString path = qEnvironmentVariable("DITMORA_SAVE_LOOP");
    if (path.isEmpty())
        GTEST_SKIP() << "only runs as the saving process";
    IniFile a;
    IniFile b;
    for (int i = 0; i < 2000; ++i) {
        a.setValue("Data", ("sel" + std::to_string(i)).c_str(), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        b.setValue("Data", ("sel" + std::to_string(i)).c_str(), "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB");
    }
    std::printf("saving\n");
    std::fflush(stdout);
    for (;;) {
        a.save(path);
        b.save(path);
    }
}

TEST(IniFile, AProcessKilledWhileSavingLeavesTheOldOrTheNewFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ditmora.ini");
    IniFile a;
    IniFile b;
    for (int i = 0; i < 2000; ++i) {
        a.setValue("Data", ("sel" + std::to_string(i)).c_str(), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        b.setValue("Data", ("sel" + std::to_string(i)).c_str(), "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB");
    }
    const QByteArray textA = QByteArray::fromStdString(a.text());
    const QByteArray textB = QByteArray::fromStdString(b.text());

    for (int round = 0; round < 5; ++round) {
        QProcess saver;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DITMORA_SAVE_LOOP", path);
        saver.setProcessEnvironment(env);
        saver.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=IniFileSaver.SavesUntilKilled"});
        ASSERT_TRUE(saver.waitForStarted(20000));
        ASSERT_TRUE(test::waitUntil([&] {
            saver.waitForReadyRead(50);
            return saver.readAllStandardOutput().contains("saving") || QFileInfo::exists(path);
        }));
        QThread::msleep(30 + 37 * round);
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished(20000));
        const QByteArray left = readAll(path);
        if (!left.isEmpty() || QFileInfo::exists(path))
            EXPECT_TRUE(left == textA || left == textB) << "a broken file of " << left.size() << " bytes";
    }
}

TEST(WindowPlacement, AStoredPlaceOffEveryScreenOrAnUnusableSizeIsMended)
{
    const QRect primary(0, 0, 1920, 1040);
    const QList<QRect> screens{primary, QRect(1920, 0, 1280, 1024)};
    const QRect centred((1920 - 840) / 2, (1040 - 520) / 2, 840, 520);
    struct Case {
        const char* what;
        WindowPlacement stored;
        QRect expected;
    };
    const Case cases[] = {
        {"kept as stored", {100, 200, 520, 840}, QRect(200, 100, 840, 520)},
        {"on the second screen", {50, 2000, 520, 840}, QRect(2000, 50, 840, 520)},
        {"monitor removed", {100, 4000, 520, 840}, centred},
        {"far above", {-5000, 100, 520, 840}, centred},
        {"zero size", {100, 200, 0, 0}, QRect(200, 100, 862, 520)},
        {"negative size", {100, 200, -20, -40}, QRect(200, 100, 862, 520)},
        {"only a sliver on the first screen", {100, 1900, 520, 840}, QRect(1900, 100, 840, 520)},
        {"a corner of 10 px", {1030, 1910, 520, 840}, centred},
        {"top edge just above the screen", {-30, 200, 520, 840}, QRect(200, 0, 840, 520)},
        {"hanging off the left edge", {100, -700, 520, 840}, QRect(-700, 100, 840, 520)},
        {"60 px left on the screen", {100, -780, 520, 840}, QRect(-780, 100, 840, 520)},
        {"20 px left on the screen", {100, -820, 520, 840}, centred},
        {"taller than the screen", {10, 10, 5000, 840}, QRect(10, 0, 840, 1040)},
        {"larger than the second screen", {10, 2000, 30000, 30000}, QRect(1920, 0, 1280, 1024)},
        // The largest and smallest ints: nothing may overflow on the way.
        {"the largest size", {10, 10, 2147483647, 2147483647}, primary},
        {"a size of 100000", {10, 10, 100000, 100000}, primary},
        {"right edge past the int range", {100, 2147483600, 520, 900}, QRect((1920 - 900) / 2, 260, 900, 520)},
        {"corner at the smallest int", {-2147483647 - 1, -2147483647 - 1, 520, 840}, centred},
        {"largest corner, largest size", {2147483647, 2147483647, 2147483647, 2147483647}, primary},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvePlacement(c.stored, screens, primary), c.expected) << c.what;
}

// The frame a window manager draws counts: its title bar must land on a
// screen, and the whole frame must fit the screen's area.
TEST(WindowPlacement, TheFrameOfAWindowManagerIsPlacedOnTheScreenToo)
{
    const QRect screen(0, 0, 1280, 800);
    const QMargins frame(1, 20, 1, 5);
    struct Case {
        const char* what;
        WindowPlacement stored;
        QRect expected;
    };
    const Case cases[] = {
        {"inner area kept where it was", {40, 100, 520, 840}, QRect(100, 40, 840, 520)},
        {"title bar above the screen comes down", {0, 0, 520, 840}, QRect(0, 20, 840, 520)},
        {"frame larger than the screen is fitted", {10, 10, 30000, 30000}, QRect(1, 20, 1278, 775)},
        {"off every screen: centred with its frame", {-5000, 0, 520, 840}, QRect(220, 20 + (800 - 545) / 2, 840, 520)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvePlacement(c.stored, {screen}, screen, frame), c.expected) << c.what;
    // What was placed stays put the next time.
    for (const Case& c : cases) {
        const QRect placed = resolvePlacement(c.stored, {screen}, screen, frame);
        const WindowPlacement again{placed.top(), placed.left(), placed.height(), placed.width()};
        EXPECT_EQ(resolvePlacement(again, {screen}, screen, frame), placed) << c.what;
    }
}

// Hostile geometry in the file never reaches the window unchecked: the window
// ends up on the screen at a size it can have. A plausible size the screen is
// too small for stays the one kept for the next start (the user's choice);
// a hostile one is not kept.
TEST(WindowPlacement, HostileGeometryInTheFileGivesAWindowOnTheScreen)
{
    const struct {
        const char* content;
        int keptWidth;  // 0: no larger than the screen
    } files[] = {
        {"[Settings]\nWidth=2147483647\nHeight=2147483647\n", 0},
        {"[Settings]\nWidth=30000\nHeight=30000\n", 0},
        {"[Settings]\nLeft=2147483600\nWidth=900\n", 900},
        {"[Settings]\nTop=-2147483648\nLeft=-2147483648\n", 840},
        {"[Settings]\nTop=99999999999999\nWidth=-99999999999\n", 840},  // the default width
    };
    audio::AudioEngine engine;
    engine.open(-1);
    for (const auto& [content, keptWidth] : files) {
        QTemporaryDir dir;
        const QString path = dir.filePath("ditmora.ini");
        writeAll(path, content);
        ui::FormMain form(engine);
        LoadSettings(form, path);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(area.contains(form.geometry())) << content;
        ASSERT_TRUE(SaveSettings(form, path));
        IniFile saved;
        saved.load(path);
        const long long width = std::stoll(saved.value("Settings", "Width"));
        if (keptWidth > area.width())
            EXPECT_EQ(width, keptWidth) << content;
        else
            EXPECT_LE(width, area.width()) << content;
        EXPECT_LE(std::stoll(saved.value("Settings", "Height")), area.height()) << content;
    }
}

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("ditmora.ini");
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
    }
    void TearDown() override { form.reset(); }

    void load(const QByteArray& content)
    {
        writeAll(path, content);
        LoadSettings(*form, path);
    }

    QTemporaryDir dir;
    QString path;
    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
};

TEST_F(SettingsWindowTest, AMissingFileGivesTheDefaultsOfAFirstRun)
{
    LoadSettings(*form, dir.filePath("none.ini"));
    EXPECT_EQ(form->TrackBarVolume->value(), 5);
    EXPECT_EQ(form->TrackBarPitch->value(), 4);
    EXPECT_EQ(form->ToneFrequency, 650);
    EXPECT_TRUE(form->ChkBigDisplay->isChecked());
    EXPECT_TRUE(form->ChkDitDah->isChecked());
    // 840 by 520, or as much of it as the screen has room for.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(form->size(), QSize(840, 520).boundedTo(room));
    EXPECT_EQ(form->SpinEditTestWait->value(), 10);
}

TEST_F(SettingsWindowTest, HandEditedValuesReadAsTheUserMeantOrAsTheDefault)
{
    struct Case {
        const char* what;
        QByteArray file;
        std::function<bool(ui::FormMain&)> holds;
    };
    const Case cases[] = {
        {"only Voice=1", "[Settings]\nVoice=1\n",
         [](ui::FormMain& f) {
             return f.chkVoice->isChecked() && f.SpinEditSpeed->value() == 18 && f.TrackBarVolume->value() == 5;
         }},
        {"Bdply=yes reads false", "[Settings]\nBdply=yes\n", [](ui::FormMain& f) { return !f.ChkBigDisplay->isChecked(); }},
        {"empty Bdply is the default", "[Settings]\nBdply=\n", [](ui::FormMain& f) { return f.ChkBigDisplay->isChecked(); }},
        {"Volume=99 is the slider's maximum", "[Settings]\nVolume=99\n",
         [](ui::FormMain& f) { return f.TrackBarVolume->value() == 20; }},
        {"a lower-case key", "[settings]\nvolume=2\nSPEED=30\n",
         [](ui::FormMain& f) { return f.TrackBarVolume->value() == 2 && f.SpinEditSpeed->value() == 30; }},
        {"a speed far out of range", "[Settings]\nSpeed=-400\nTstWt=100000\n",
         [](ui::FormMain& f) { return f.SpinEditSpeed->value() == 5 && f.SpinEditTestWait->value() == 99; }},
        {"text where a number belongs", "[Settings]\nSpeed=fast\n",
         [](ui::FormMain& f) { return f.SpinEditSpeed->value() == 18; }},
        {"QMark and Qmark name one key", "[Settings]\nqmark=0\n",
         [](ui::FormMain& f) { return !f.ChkQuestionMark->isChecked(); }},
        {"colours as signed numbers", "[Settings]\nCFont=255\nCBackG=-1\n",
         [](ui::FormMain& f) { return f.ColorBtnFont->color() == 0x0000FFu && f.ColorBtnBackG->color() == 0xFFFFFFu; }},
        {"items at 0 and 2 load one", "[Data]\nsel0=A\nsel-h0=\nsel2=QRL\nsel-h2=Busy\n",
         [](ui::FormMain& f) { return f.selection->size() == 1 && f.selection->at(0).text == "A"; }},
    };
    for (const Case& c : cases) {
        form = std::make_unique<ui::FormMain>(engine);
        load(c.file);
        EXPECT_TRUE(c.holds(*form)) << c.what;
    }
}

TEST_F(SettingsWindowTest, TheCustomPickIsWrittenDenseAndAShorterPickLeavesNoStaleItems)
{
    form->selection->add("QRL", "Is this frequency busy?");
    form->selection->add("&&", "");
    form->selection->add("ABT", "About");
    ASSERT_TRUE(SaveSettings(*form, path));
    IniFile three;
    three.load(path);
    EXPECT_EQ(three.value("Data", "sel1"), "&&");
    EXPECT_EQ(three.value("Data", "sel-h2"), "About");

    form->selection->removeAt(0);
    form->selection->removeAt(1);
    ASSERT_TRUE(SaveSettings(*form, path));
    IniFile one;
    one.load(path);
    EXPECT_EQ(one.value("Data", "sel0"), "&&");
    bool found = true;
    one.value("Data", "sel1", &found);
    EXPECT_FALSE(found);
    one.value("Data", "sel-h2", &found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(QByteArray::fromStdString(one.text()).contains("Qmark"));
}

TEST_F(SettingsWindowTest, BrokenFilesNeverStopTheLoadAndKeepTheCustomPick)
{
    QByteArray garbage;
    for (int i = 0; i < 4 * 1024 * 1024; ++i)
        garbage.append(char((i * 2654435761u) >> 13));
    QByteArray nuls(1 << 20, '\0');
    QByteArray longLine = "[Settings]\nSpeed=" + QByteArray(10 * 1024 * 1024, '7') + "\n";
    QByteArray badUtf8 = "[Data]\nsel0=\xC3\x28\xFF\nsel-h0=\xE2\x82\n";
    for (const QByteArray& content : {garbage, nuls, longLine, badUtf8}) {
        form = std::make_unique<ui::FormMain>(engine);
        load(content);
        EXPECT_GE(form->SpinEditSpeed->value(), 5);
        EXPECT_TRUE(SaveSettings(*form, path));
    }
    // The pick of the last file survives the save byte for byte.
    IniFile saved;
    saved.load(path);
    EXPECT_EQ(saved.value("Data", "sel0"), "\xC3\x28\xFF");
}

// Points the program's folder at a temporary home for as long as it lives, and
// gives the old one back however the test ends.
struct TemporaryConfigHome {
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    TemporaryConfigHome() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~TemporaryConfigHome() { qputenv("XDG_CONFIG_HOME", previous); }
};

// Every stored control and the window geometry come back after a real close
// and a real start with the program's folder under a temporary home.
TEST(SettingsRoundTrip, EveryKeySurvivesACloseAndAStart)
{
    const TemporaryConfigHome home;
    audio::AudioEngine engine;
    engine.open(-1);
    {
        ui::FormMain form(engine);
        form.show();
        ASSERT_TRUE(test::waitUntil([&] { return form.lifecycle->startupDone(); }));
        form.TrackBarVolume->setValue(13);
        form.TrackBarPitch->setValue(9);
        form.SpinEditSpeed->setValue(33);
        form.SpinEditRpt->setValue(4);
        form.SpinEditSeparation->setValue(0);
        form.SpinEditGroupLen->setValue(3);
        form.SpinEditTestWait->setValue(21);
        for (QCheckBox* box : {form.ChkSynesthetic, form.ChkQcode, form.ChkSeq3, form.ChkSeqSpc, form.ChkAlphabet})
            box->setChecked(true);
        for (QCheckBox* box : {form.ChkNum, form.ChkBigDisplay, form.ChkQuestionMark, form.ChkRetry, form.ChkAutoEnter})
            box->setChecked(false);
        form.ColorBtnFont->setColor(0x123456);
        form.ColorBtnBackG->setColor(0x00FF00);
        form.selection->add("QSL", "I acknowledge receipt");
        form.selection->add("7", "");
        form.resize(900, 560);
        form.close();
    }
    const QString file = ProgramFolder() + "ditmora.ini";
    ASSERT_TRUE(QFileInfo::exists(file));
    {
        ui::FormMain form(engine);
        form.show();
        ASSERT_TRUE(test::waitUntil([&] { return form.lifecycle->startupDone(); }));
        EXPECT_EQ(form.TrackBarVolume->value(), 13);
        EXPECT_EQ(form.TrackBarPitch->value(), 9);
        EXPECT_EQ(form.ToneFrequency, 900);
        EXPECT_EQ(form.SpinEditSpeed->value(), 33);
        EXPECT_EQ(form.SpinEditRpt->value(), 4);
        EXPECT_EQ(form.SpinEditSeparation->value(), 0);
        EXPECT_EQ(form.SpinEditGroupLen->value(), 3);
        EXPECT_EQ(form.SpinEditTestWait->value(), 21);
        for (QCheckBox* box : {form.ChkSynesthetic, form.ChkQcode, form.ChkSeq3, form.ChkSeqSpc, form.ChkAlphabet})
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        for (QCheckBox* box : {form.ChkNum, form.ChkBigDisplay, form.ChkQuestionMark, form.ChkRetry, form.ChkAutoEnter})
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_EQ(form.ColorBtnFont->color(), 0x123456u);
        EXPECT_EQ(form.ColorBtnBackG->color(), 0x00FF00u);
        ASSERT_EQ(form.selection->size(), 2);
        EXPECT_EQ(form.selection->at(0).meaning, "I acknowledge receipt");
        // The check group shows the pick checked, each meaning as its hint.
        ASSERT_EQ(form.CheckGroupSelected->count(), 2);
        EXPECT_TRUE(form.CheckGroupSelected->item(0)->isChecked());
        EXPECT_TRUE(form.CheckGroupSelected->item(1)->isChecked());
        EXPECT_EQ(form.CheckGroupSelected->itemHint(0), "I acknowledge receipt");
        // As stored, or as much of it as the screen has room for with the frame.
        const QSize frame = form.frameGeometry().size() - form.size();
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size() - frame;
        EXPECT_EQ(form.size(), QSize(900, 560).boundedTo(room));
    }
}

// Closing in self-test mode stores the user's own Repeat and Separation, not the
// 1 and 0 the test runs with.
TEST(SettingsRoundTrip, ClosingInSelfTestModeStoresTheUsersOwnValues)
{
    const TemporaryConfigHome home;
    audio::AudioEngine engine;
    engine.open(-1);
    {
        ui::FormMain form(engine);
        ASSERT_TRUE(test::showStarted(form));
        form.SpinEditRpt->setValue(4);
        form.SpinEditSeparation->setValue(3);
        form.ToggleSelfTest->click();
        ASSERT_EQ(form.SpinEditRpt->value(), 1);
        form.close();
    }
    IniFile saved;
    saved.load(ProgramFolder() + "ditmora.ini");
    EXPECT_EQ(saved.value("Settings", "Rpt"), "4");
    EXPECT_EQ(saved.value("Settings", "Separation"), "3");
}

// A termination signal closes the program in order, so its settings are saved.
TEST(SettingsRoundTrip, TheProgramSavesWhenItIsTerminated)
{
    QString binaryDir = qEnvironmentVariable("DITMORA_TEST_BINARY_DIR");
    if (binaryDir.isEmpty())
        binaryDir = QCoreApplication::applicationDirPath() + "/..";
    const QString binary = binaryDir + "/ditmora";
    if (!QFileInfo(binary).isExecutable())
        GTEST_SKIP() << "the program is not built at " << binary.toStdString();

    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
        QDir().mkpath(home.path() + "/config");
        program.setProcessEnvironment(env);
        program.start(binary, {});
        ASSERT_TRUE(program.waitForStarted(20000));
        // The first thing to be seen from outside is the folder probe; the signal
        // goes at once, deep in the start-up, before the settings are read: the
        // program holds it and closes in order once they are.
        const QString probe = home.path() + "/config/testfile.txt";
        ASSERT_TRUE(test::waitUntil([&] { return QFileInfo::exists(probe); }, 60000));
        if (program.processId() > 0)  // never kill(0): that is this test's whole group
            ::kill(pid_t(program.processId()), sig);
        ASSERT_TRUE(program.waitForFinished(30000)) << "signal " << sig;
        EXPECT_TRUE(QFileInfo::exists(home.path() + "/config/ditmora/ditmora.ini")) << "signal " << sig;
    }
}

}  // namespace
