// The update installer: only a setup program that the publisher's key signed is
// ever started. The setup program is a tiny script that leaves a marker file.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "common/VersionString.h"
#include "support/TestSupport.h"
#include "ui/FrmUpdate.h"
#include "update/UpdateFixture.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace ditmora;
using namespace ditmora::test;

namespace {

// The path the dialog asks the server for, as the request logs show; the signature is fetched from
// the same path with ".sig" added.
const QString kSetupPath = "/ditmora/sw/ditmorasetup.run";

// QDesktopServices calls the handler by slot name, so open must be a real slot; this is why the
// class has Q_OBJECT and the file includes its moc output.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        folder = freshProgramFolder();
        // The marker sits in a temporary folder outside the program folder, so it never shows up
        // in the filesIn checks.
        marker = markerDir.filePath("started");
        // A shell script whose only effect is the marker file, so the marker's presence proves the
        // setup program was started.
        setupProgram = "#!/bin/sh\necho started > '" + marker.toLocal8Bit() + "'\n";
    }

    // The dialog is shown so that isVisible tells whether it closed, and every setupStarted signal
    // is counted in started.
    std::unique_ptr<ui::FrmUpdate> makeDialog(update::UpdateSettings settings)
    {
        auto dialog = std::make_unique<ui::FrmUpdate>(std::move(settings), engine);
        QObject::connect(dialog.get(), &ui::FrmUpdate::setupStarted, [this] { ++started; });
        dialog->show();
        return dialog;
    }

    // The end of the last tone placement; a different value after a click means a tone, the
    // failure beep, was placed.
    std::int64_t toneMark() { return audio::EngineProbe(engine).tonePlacement().end; }

    audio::AudioEngine engine;
    LoopbackServer server;
    KeyPair publisher;
    QTemporaryDir markerDir;
    QString marker;
    QByteArray setupProgram;
    QString folder;
    int started = 0;
};

TEST_F(InstallTest, TheDialogAsItOpens)
{
    auto dialog = makeDialog(settingsFor(server, publisher.publicKey));
    EXPECT_EQ(dialog->windowTitle(), "New version installation");
    EXPECT_EQ(dialog->StatusBar1->currentMessage(), "Press Install to get the new version");
    EXPECT_EQ(dialog->ProgressBar1->value(), 0);
    EXPECT_EQ(dialog->btnInstall->text(), "Install");
    EXPECT_EQ(dialog->btnCancel->text(), "Cancel");
    EXPECT_TRUE(dialog->StaticText1->text().startsWith("Pressing [Install] the new version will\n"));
    dialog->btnCancel->click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(InstallTest, ASetupProgramWithTheRightSignatureIsStarted)
{
    server.serve(kSetupPath, {Reply::Kind::Body, setupProgram});
    server.serve(kSetupPath + ".sig", {Reply::Kind::Body, publisher.sign(setupProgram)});
    auto dialog = makeDialog(settingsFor(server, publisher.publicKey));

    // The click returns only after the install has run its course, since the checks follow it at
    // once.
    dialog->btnInstall->click();

    EXPECT_EQ(started, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->ProgressBar1->value(), 100);
    // The script runs as a separate process, so the marker may appear a little later and is polled
    // for.
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(marker); }));
    // The saved program was made executable for its owner before it was started.
    EXPECT_TRUE(QFileInfo(folder + "ditmorasetup.run").permissions() & QFileDevice::ExeOwner);
    // Each file is fetched once, the program before its signature.
    EXPECT_EQ(server.requests(), (QStringList{kSetupPath, kSetupPath + ".sig"}));
}

// The defaults describe the good install; each case changes one thing and names the status message
// it expects.
struct BadInstall {
    const char* name;
    // What the server serves; the server is told nothing about a null field.
    enum class Program { Intact, FlippedByte, CutShort, RedirectToHttp } program = Program::Intact;
    enum class Signature { Publisher, OtherKey, Missing, Short } signature = Signature::Publisher;
    // When false, the dialog is given an empty public key.
    bool keyInBuild = true;
    const char* status = "Installation failed";
};

void PrintTo(const BadInstall& c, std::ostream* os)
{
    *os << c.name;
}

class BadInstallTest : public InstallTest, public ::testing::WithParamInterface<BadInstall> {};

TEST_P(BadInstallTest, NothingRunsAndNothingIsLeft)
{
    const BadInstall& c = GetParam();
    QByteArray served = setupProgram;
    // Flips the lowest bit of the middle byte; the signature is still made over the intact
    // program, so checking it must fail.
    if (c.program == BadInstall::Program::FlippedByte)
        served[served.size() / 2] = char(served[served.size() / 2] ^ 0x01);
    if (c.program == BadInstall::Program::CutShort)
        server.serve(kSetupPath, {Reply::Kind::CutShort, served});
    else if (c.program == BadInstall::Program::RedirectToHttp)
        server.serve(kSetupPath, {Reply::Kind::Redirect, {}, 302,
                                  QByteArray("http://" + server.host().toLatin1() + "/elsewhere")});
    else
        server.serve(kSetupPath, {Reply::Kind::Body, served});
    // The redirect target serves the program, so following the redirect would succeed and show up
    // in the results.
    server.serve("/elsewhere", {Reply::Kind::Body, served});
    // With Signature::Missing no ".sig" is served and the server answers it with a 404.
    if (c.signature == BadInstall::Signature::Publisher)
        server.serve(kSetupPath + ".sig", {Reply::Kind::Body, publisher.sign(setupProgram)});
    else if (c.signature == BadInstall::Signature::OtherKey)
        server.serve(kSetupPath + ".sig", {Reply::Kind::Body, KeyPair().sign(setupProgram)});
    else if (c.signature == BadInstall::Signature::Short)
        server.serve(kSetupPath + ".sig", {Reply::Kind::Body, publisher.sign(setupProgram).left(32)});
    auto dialog = makeDialog(settingsFor(server, c.keyInBuild ? publisher.publicKey : QByteArray()));
    // Taken before the click, so a beep during the install changes it.
    const std::int64_t mark = toneMark();

    dialog->btnInstall->click();

    EXPECT_EQ(dialog->StatusBar1->currentMessage(), c.status);
    // Every failure beeps.
    EXPECT_NE(toneMark(), mark) << "no beep";
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(", ").toStdString();
    // Had anything run, its marker would be there by now.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(QFileInfo::exists(marker));
    // A failed download leaves progress at 0; a download that completed and then failed the check
    // leaves it at 100.
    EXPECT_EQ(dialog->ProgressBar1->value(), QString(c.status) == "Download failed" ? 0 : 100);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInstallTest,
    ::testing::Values(BadInstall{"OneFlippedByte", BadInstall::Program::FlippedByte},
                      BadInstall{"SignedByAnotherKey", {}, BadInstall::Signature::OtherKey},
                      BadInstall{"NoSignature", {}, BadInstall::Signature::Missing},
                      BadInstall{"ShortSignature", {}, BadInstall::Signature::Short},
                      BadInstall{"NoKeyInTheBuild", {}, {}, false},
                      BadInstall{"CutShortByTheServer", BadInstall::Program::CutShort, {}, true, "Download failed"},
                      BadInstall{"RedirectedToPlainHttp", BadInstall::Program::RedirectToHttp, {}, true,
                                 "Download failed"}),
    [](const auto& info) { return std::string(info.param.name); });

// A download in progress once ignored Cancel, Escape and the close button until
// it ended by itself (up to 15 minutes). Each now ends it at once, leaves no
// file and closes the dialog; so does a cancel in the pause after the download,
// when the setup program is already complete on disk.
struct CancelCase {
    const char* name;
    // Downloading cancels once progress has started; AfterTheDownload cancels during the pause
    // that follows a successful download.
    enum class When { Downloading, AfterTheDownload } when;
    enum class How { CancelButton, Escape, CloseButton } how;
};

void PrintTo(const CancelCase& c, std::ostream* os)
{
    *os << c.name;
}

class CancelTest : public InstallTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, EndsTheDownloadAtOnceAndLeavesNoFile)
{
    const CancelCase& c = GetParam();
    // A byte every 200 ms: the whole program would take 20 s to arrive.
    server.serve(kSetupPath, {Reply::Kind::Drip, QByteArray(100, 'x')});
    // The second serve replaces the dripping reply, so in this case the whole program arrives at
    // once.
    if (c.when == CancelCase::When::AfterTheDownload)
        server.serve(kSetupPath, {Reply::Kind::Body, setupProgram});
    server.serve(kSetupPath + ".sig", {Reply::Kind::Body, publisher.sign(setupProgram)});
    update::UpdateSettings settings = settingsFor(server, publisher.publicKey);
    // Both 60 s limits keep a time-out or the end of the pause from ending the install before the
    // cancel arrives.
    settings.setupTotalMs = 60'000;
    settings.successPauseMs = 60'000;
    auto dialog = makeDialog(settings);
    const std::int64_t mark = toneMark();

    // The poll runs in the event loop that turns inside the blocking click, so it can act while
    // the install is still running.
    QTimer poll;
    bool cancelled = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool due = c.when == CancelCase::When::Downloading
                             ? dialog->ProgressBar1->value() > 0
                             : dialog->StatusBar1->currentMessage() == "Download successful";
        // Acts only once, at the first poll where the moment is due.
        if (!due || cancelled)
            return;
        cancelled = true;
        // Install stays disabled while an install is under way.
        EXPECT_FALSE(dialog->btnInstall->isEnabled());
        if (c.how == CancelCase::How::CancelButton)
            dialog->btnCancel->click();
        else if (c.how == CancelCase::How::Escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
    });
    poll.start(10);
    dialog->btnInstall->click();
    poll.stop();

    ASSERT_TRUE(cancelled);
    EXPECT_EQ(dialog->StatusBar1->currentMessage(), "Download cancelled");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->btnInstall->isEnabled());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(toneMark(), mark) << "a cancel is no failure: no beep";
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(", ").toStdString();
    // Even after a complete download the signature is never requested, because the cancel comes in
    // the pause before it is fetched.
    EXPECT_EQ(server.requests(), QStringList{kSetupPath});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancelTest,
    ::testing::Values(
        CancelCase{"CancelButtonWhileDownloading", CancelCase::When::Downloading, CancelCase::How::CancelButton},
        CancelCase{"EscapeWhileDownloading", CancelCase::When::Downloading, CancelCase::How::Escape},
        CancelCase{"CloseButtonWhileDownloading", CancelCase::When::Downloading, CancelCase::How::CloseButton},
        CancelCase{"CancelButtonAfterTheDownload", CancelCase::When::AfterTheDownload,
                   CancelCase::How::CancelButton}),
    [](const auto& info) { return std::string(info.param.name); });

// The setup file's name comes from the build. One that steps out of the program's
// folder once made Install delete the file it named, and its ".sig", before the
// name was refused; now nothing is touched and nothing is fetched.
TEST_F(InstallTest, ASetupNameThatLeavesTheFolderTouchesNoFile)
{
    // The real parent of the program folder, where a name starting with ".." would lead.
    const QString parent = QFileInfo(folder + "..").canonicalFilePath() + "/";
    // These names climb out of the folder, name its parent, or go into a subfolder; each one must
    // be refused.
    for (const char* name : {"../x.run", "..", "sub/x.run"}) {
        // Rewritten on every round so that each name is tested against files that are intact.
        for (const QString& path : {parent + "x.run", parent + "x.run.sig", folder + "keep.txt"})
            writeFile(path, "the user's own");
        update::UpdateSettings settings = settingsFor(server, publisher.publicKey);
        settings.setupFileName = name;
        auto dialog = makeDialog(settings);

        dialog->btnInstall->click();

        EXPECT_EQ(dialog->StatusBar1->currentMessage(), "Download failed") << name;
        for (const QString& path : {parent + "x.run", parent + "x.run.sig", folder + "keep.txt"})
            EXPECT_EQ(readFile(path), "the user's own") << name << " " << path.toStdString();
        EXPECT_EQ(started, 0);
    }
    // No name caused any request, across all three rounds.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(InstallTest, WithoutAUsableFolderTheManualUpdatePageOpens)
{
    UrlCatcher catcher;
    // Catches any http address the dialog opens, so no browser starts.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    auto dialog = makeDialog(settingsFor(server, publisher.publicKey));
    // Without an answer function it rejects every modal dialog it finds and records the dialog's
    // text.
    ModalAnswerer answerer;
    {
        // The config home is unusable only while this scope lasts; the destructor restores the
        // environment.
        const UnusableConfigHome unusable;
        dialog->btnInstall->click();
    }
    // Removed before the checks, so a failing assertion cannot leave the handler in place.
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_EQ(answerer.texts, QStringList{"Automatic update not avalaible, please download from website"});
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toString(),
              "http://" + server.host() + "/ditmora/update.php?ver=" + QString::fromStdString(versionString()));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace

#include "InstallTest.moc"
