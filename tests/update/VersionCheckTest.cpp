// The version check and the once-per-run offer to update, with the real window
// (offscreen), the real audio engine on SDL's dummy driver and a loopback server
// of the test's own.
#include "settings/DataFolder.h"
#include "app/Dialogs.h"
#include "ui/Lifecycle.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "common/VersionString.h"
#include "support/TestSupport.h"
#include "ui/FormMain.h"
#include "ui/FrmInfo.h"
#include "ui/FrmUpdate.h"
#include "update/UpdateFixture.h"
#include "update/Updater.h"

#include <QFileInfo>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <memory>

using namespace ditmora;
using namespace ditmora::test;

namespace {

// The running build's own version string. The cases are built from it, so they hold for whatever
// version the build carries.
const std::string kOwn = versionString();
const QString kOwnQ = QString::fromStdString(kOwn);

// Opens the audio engine, builds the main window on it, empties the program folder and points
// settings at this test's loopback server.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        folder = freshProgramFolder();
        settings = settingsFor(server);
    }
    // The window is dropped here, before any member is destroyed, while the engine and the server
    // still live.
    void TearDown() override { form.reset(); }

    // Where the last tone was placed: a beep, placed as it is asked for, moves it.
    std::int64_t toneMark() { return audio::EngineProbe(engine).tonePlacement().end; }
    // A beep shows only as a change in the end of the last tone placement, so a mark is taken
    // before the action and compared after it.
    bool beepedSince(std::int64_t mark) { return toneMark() != mark; }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
    LoopbackServer server;
    update::UpdateSettings settings;
    QString folder;
};

// One answer from the server: the reply it serves, whether CheckForNewVersion reports a new
// version, the LatestVersion left afterwards and whether the failure beep sounds.
struct VersionCase {
    const char* name;
    Reply reply;
    bool newVersion;
    std::string latest;
    bool beep;
};

// Shows each parameter by its name in test output rather than as raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionCheckTest : public UpdaterTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckTest, ReadsTheServersVersion)
{
    const VersionCase& c = GetParam();
    server.serve("/ditmora/sw/ver", c.reply);
    update::Updater updater(*form, settings);
    // LatestVersion is preset to the own version, so a failed check can be seen to leave it
    // untouched.
    updater.LatestVersion = kOwn;
    const std::int64_t mark = toneMark();

    // "New" only means that the joined file differs from kOwn, so an older version, a trailing
    // space or an empty file all count as new.
    EXPECT_EQ(updater.CheckForNewVersion(kOwn), c.newVersion);
    EXPECT_EQ(updater.LatestVersion, c.latest);
    EXPECT_EQ(beepedSince(mark), c.beep);
    // (Qt asks again after a garbled answer.)
    QStringList asked = server.requests();
    asked.removeDuplicates();
    EXPECT_EQ(asked, QStringList{"/ditmora/sw/ver"});
    // The file stays for a look afterwards, and nothing else is left there.
    EXPECT_EQ(filesIn(folder), c.beep ? QStringList() : QStringList{"version"});
}

// Answers that join to kOwn give no update and no beep. Any other readable answer, an empty one
// included, is a new version. An oversized or endless body, a 404 and a garbled response leave
// LatestVersion alone and beep. OwnSplitOverTwoLines breaks kOwn after its fourth character, with
// CRLF after both parts.
INSTANTIATE_TEST_SUITE_P(
    Files, VersionCheckTest,
    ::testing::Values(VersionCase{"OwnWithLineEnd", {Reply::Kind::Body, QByteArray::fromStdString(kOwn + "\n")},
                                  false, kOwn, false},
                      VersionCase{"OwnWithCrLf", {Reply::Kind::Body, QByteArray::fromStdString(kOwn + "\r\n")},
                                  false, kOwn, false},
                      VersionCase{"TrailingSpace", {Reply::Kind::Body, QByteArray::fromStdString(kOwn + " \n")},
                                  true, kOwn + " ", false},
                      VersionCase{"SplitOverTwoLines", {Reply::Kind::Body, "v9.1.\n2.3b\n"}, true, "v9.1.2.3b", false},
                      VersionCase{"OwnSplitOverTwoLines",
                                  {Reply::Kind::Body, QByteArray::fromStdString(kOwn.substr(0, 4) + "\r\n" +
                                                                                kOwn.substr(4) + "\r\n")},
                                  false, kOwn, false},
                      VersionCase{"Older", {Reply::Kind::Body, "v0.9.0.0b\n"}, true, "v0.9.0.0b", false},
                      VersionCase{"Empty", {Reply::Kind::Body, ""}, true, "", false},
                      VersionCase{"TenMegabytes", {Reply::Kind::Body, QByteArray(10'000'000, 'v')}, false, kOwn,
                                  true},
                      VersionCase{"EndlessBody", {Reply::Kind::Endless}, false, kOwn, true},
                      VersionCase{"NotFound", {Reply::Kind::Body, "gone", 404}, false, kOwn, true},
                      VersionCase{"Garbage", {Reply::Kind::Garbage}, false, kOwn, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An unreachable server fails like a bad answer: no new version, LatestVersion unchanged, and a
// beep.
TEST_F(UpdaterTest, AServerThatIsDownGivesABeepAndNoNewVersion)
{
    settings.host = "127.0.0.1:1";  // nothing listens there
    update::Updater updater(*form, settings);
    updater.LatestVersion = kOwn;
    const std::int64_t mark = toneMark();
    EXPECT_FALSE(updater.CheckForNewVersion(kOwn));
    EXPECT_EQ(updater.LatestVersion, kOwn);
    EXPECT_TRUE(beepedSince(mark));
}

// Nothing is served here, so the check fails. The stale file, which names a newer version, is gone
// and was not taken as the answer.
TEST_F(UpdaterTest, AnOldVersionFileIsDeletedBeforeTheDownload)
{
    writeFile(folder + "version", "v9.9.9.9b\n");
    update::Updater updater(*form, settings);  // the server has no version file
    updater.LatestVersion = kOwn;
    EXPECT_FALSE(updater.CheckForNewVersion(kOwn));
    EXPECT_EQ(updater.LatestVersion, kOwn);
    EXPECT_FALSE(QFileInfo::exists(folder + "version"));
}

// Without a host the check sends no request, writes no file and does not beep.
TEST_F(UpdaterTest, ABuildWithoutAServerAsksNobodyAndStaysQuiet)
{
    settings.host.clear();
    update::Updater updater(*form, settings);
    const std::int64_t mark = toneMark();
    EXPECT_FALSE(updater.CheckForNewVersion(kOwn));
    EXPECT_FALSE(beepedSince(mark));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

// The server does offer a newer version, yet with no usable folder no request is sent and no beep
// sounds.
TEST_F(UpdaterTest, AnUnusableFolderSkipsTheCheckQuietly)
{
    const UnusableConfigHome unusable;
    server.serve("/ditmora/sw/ver", {Reply::Kind::Body, "v9\n"});
    update::Updater updater(*form, settings);
    const std::int64_t mark = toneMark();
    EXPECT_FALSE(updater.CheckForNewVersion(kOwn));
    EXPECT_FALSE(beepedSince(mark));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The whole start: About first, then the caption, the check and the prompt.
class StartUpTest : public UpdaterTest {
protected:
    // Creating the dialogs and showing the window starts the start-up sequence. The ASSERT stops
    // the test if the lifecycle never reports start-up done within waitUntil's wait.
    void startUp()
    {
        app::createDialogs(*form, settings);
        form->show();
        ASSERT_TRUE(waitUntil([&] { return form->lifecycle->startupDone(); }));
    }
    // Lets the housekeeping tick run a while (30 ms apart).
    void letTheTickRun() { waitUntil([] { return false; }, 400); }
};

// A trailing space makes the served version differ from kOwn, so a prompt appears. Each modal is
// rejected, and the main window's caption is recorded at the moment it opens.
TEST_F(StartUpTest, AboutComesFirstThenTheCaptionThenOnePrompt)
{
    server.serve("/ditmora/sw/ver", {Reply::Kind::Body, QByteArray::fromStdString(kOwn + " \n")});
    QStringList captionsSeen;
    ModalAnswerer answerer([&](QWidget* modal) {
        captionsSeen << form->windowTitle();
        static_cast<QDialog*>(modal)->reject();
    });
    startUp();
    ASSERT_TRUE(waitUntil([&] { return answerer.titles.size() >= 2; }));
    letTheTickRun();

    // Exactly two windows open: About, then the prompt. After the prompt is rejected,
    // NewVersionAvailable is false and Timer3 is enabled.
    EXPECT_EQ(answerer.titles, (QStringList{"About", "New version " + kOwnQ + " " + " avalaible"}));
    EXPECT_EQ(answerer.texts.value(1), "Do you wish to download it now?");
    // The caption names the version only once the About dialog has been closed.
    EXPECT_EQ(captionsSeen.value(0), "Ditmora by QX7RTV");
    EXPECT_EQ(form->windowTitle(), "Ditmora " + kOwnQ + " by QX7RTV");
    EXPECT_FALSE(form->updater->NewVersionAvailable);
    EXPECT_TRUE(form->Timer3->enabled());
}

// Yes is clicked on each message box and every other dialog is rejected. Yes on the prompt leads
// to a third window, the install one.
TEST_F(StartUpTest, ThePromptOffersYesNoAndIgnoreAndYesOpensTheInstaller)
{
    server.serve("/ditmora/sw/ver", {Reply::Kind::Body, "v2.0.0.0b\n"});
    QList<QMessageBox::StandardButtons> offered;
    ModalAnswerer answerer([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            offered << box->standardButtons();
            box->button(QMessageBox::Yes)->click();
        } else {
            static_cast<QDialog*>(modal)->reject();
        }
    });
    startUp();
    ASSERT_TRUE(waitUntil([&] { return answerer.titles.size() >= 3; }));
    letTheTickRun();

    EXPECT_EQ(answerer.titles, (QStringList{"About", "New version v2.0.0.0b avalaible", "Version v2.0.0.0b install"}));
    // A single entry means exactly one message box appeared, offering Yes, No and Ignore.
    EXPECT_EQ(offered, (QList<QMessageBox::StandardButtons>{QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore}));
    EXPECT_TRUE(form->Timer3->enabled());
}

// The beep is checked straight after startUp, before the tick runs, so it comes from the start-up
// itself. After the beep, About is the only window and the caption still gets its version.
TEST_F(StartUpTest, AnOfflineStartBeepsAfterAboutAndGoesOnWithoutAPrompt)
{
    settings.host = "127.0.0.1:1";
    ModalAnswerer answerer;
    const std::int64_t mark = toneMark();
    startUp();
    EXPECT_TRUE(beepedSince(mark));
    letTheTickRun();
    EXPECT_EQ(answerer.titles, QStringList{"About"});
    EXPECT_EQ(form->windowTitle(), "Ditmora " + kOwnQ + " by QX7RTV");
    EXPECT_TRUE(form->Timer3->enabled());
    EXPECT_FALSE(form->updater->NewVersionAvailable);
}

// The answerer rejects by default, so each About is closed. The info button stays enabled after
// start-up and opens About a second time.
TEST_F(StartUpTest, TheAboutButtonShowsTheDialogAgain)
{
    server.serve("/ditmora/sw/ver", {Reply::Kind::Body, QByteArray::fromStdString(kOwn + "\n")});
    ModalAnswerer answerer;
    startUp();
    ASSERT_TRUE(form->BtnInfo->isEnabled());
    form->BtnInfo->click();
    EXPECT_EQ(answerer.titles, (QStringList{"About", "About"}));
}

}  // namespace
